#!/usr/bin/env bash
# Makes the samples of files that translation tools write from an export of
# ../fixtures: run by hand with the built lingrid-tool when they must change
# (scripts/install-deps installs gettext and translate-toolkit). The other
# samples here are written by hand in the shapes other tools write.
#   tests/exchange/samples/make-samples.sh build/bin/lingrid-tool
set -euo pipefail
tool=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
fixtures="$here/../fixtures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

export_as() { # FORMAT OUT [REFERENCE]
  "$tool" export --globalized "$fixtures/globalized.xml" --from "${3:-$fixtures/reference.xml}" \
    --to "$fixtures/translation.xml" --format "$1" --source-lang en --target-lang de "$2" 2>/dev/null
}
# Dates the tools write would change each time.
fixed_dates() { sed -E 's/^"(POT-Creation-Date|PO-Revision-Date): [0-9].*\\n"$/"\1: 2024-05-01 12:00+0000\\n"/'; }
# The translator's work: two new translations.
translate() {
  sed -e '/^msgid "Screenshot"$/{n;s/^msgstr ""$/msgstr "Bildschirmfoto"/}' \
      -e '/^msgid "Apply"$/{n;s/^msgstr ""$/msgstr "Übernehmen"/}'
}

export_as po de.po
translate < de.po > translated.po

# msgmerge --previous against a template whose reference changed: the old
# translation of Main/Open becomes a fuzzy guess.
sed 's/<entry name="Open">&amp;Open...</<entry name="Open">\&amp;Open file...</' "$fixtures/reference.xml" > changed.xml
"$tool" export --globalized "$fixtures/globalized.xml" --from changed.xml --format po \
  --source-lang en --target-lang de template.pot 2>/dev/null
msgmerge --quiet --previous --no-wrap translated.po template.pot | fixed_dates > "$here/msgmerge-previous.po"

# msgcat of two translators' files that disagree on Main/Quit: a conflict block, fuzzy.
sed 's/^msgstr "&Beenden"$/msgstr "B\&eenden"/' translated.po > other.po
msgcat --no-wrap translated.po other.po | fixed_dates > "$here/msgcat-conflict.po"

# msgattrib --set-fuzzy on one message: its translation is a draft again.
printf 'msgctxt "Main/Apply"\nmsgid "Apply"\nmsgstr ""\n' > only.po
msgattrib --no-wrap --set-fuzzy --only-file=only.po translated.po | fixed_dates > "$here/msgattrib-set-fuzzy.po"

# msgconv to Latin-9 (ISO-8859-15, which has the euro sign): the header's
# charset says how to read it.
msgconv --no-wrap --to-code=ISO-8859-15 translated.po | fixed_dates > "$here/msgconv-latin9.po"

# xliff2po of the XLIFF export: no msgctxt, the id in a "#:" reference.
export_as xliff de.xlf
xliff2po --progress=none de.xlf de-from-xliff.po
translate < de-from-xliff.po | fixed_dates > "$here/xliff2po.po"

# po2xliff of the fuzzy file: XLIFF 1.1, a header unit, approved="no" for the
# fuzzy message. It numbers the units and drops msgctxt, so the ids are put
# back from the sources, as a tool that keeps ids would write them.
cp "$here/msgattrib-set-fuzzy.po" .
po2xliff --progress=none msgattrib-set-fuzzy.po de-from-po.xlf
while IFS='|' read -r source id; do
  SOURCE=$source ID=$id perl -0pi -e \
    's/id="[0-9]+"((?: approved="[a-z]+")?><source>\Q$ENV{SOURCE}\E<)/id="$ENV{ID}"$1/' de-from-po.xlf
done <<'IDS'
Lingrid|Main/Title
&amp;Open...|Main/Open
%d files in %s|Main/Count
E&amp;xit|Main/Quit
No signal|Main/Signal
Screenshot|Main/Shot
Price: 5 € per month|Main/Price
Apply|Main/Apply
About {app}:|Help/About
Help/Web|Help/Web
Slash in the section|A\/B/C
Slash in the name|A/B\/C
IDS
cp de-from-po.xlf "$here/po2xliff.xlf"

#pragma once

#include <QSettings>

// The editor's settings of one target in $XDG_CONFIG_HOME/lingrid/editor.conf,
// in a group keyed by the target's ini file.
class TTargetConf : public QSettings {
public:
    explicit TTargetConf(const QString& iniPath);
    // setValue, noting the ini file's path beside the group for a reader of the file.
    void Store(const QString& key, const QVariant& value);

private:
    QString FIniPath;
};

#pragma once

#include <QByteArray>
#include <QString>
#include <new>

struct XML_ParserStruct; // expat's parser

// What every reader of a file from outside sets on its expat parser: nothing
// outside the document is ever loaded (a reference to an external entity is
// an error), and entity expansion stays bounded.
void KeepXmlParserInside(XML_ParserStruct* parser);

// Parses a whole document held in memory; expat takes at most INT_MAX bytes
// at a time. False at the first error, which the parser's error code names.
bool ParseWholeDocument(XML_ParserStruct* parser, const QByteArray& bytes);

// Stops an expat parser from within its handlers, through which no exception
// may pass: once stopped, with a reason, a handler's work no longer runs, and
// running out of memory in it stops the parser too.
class TParserStop {
public:
    explicit TParserStop(XML_ParserStruct* parser) : FParser(parser) {}

    template <typename F>
    void Guarded(F&& work)
    {
        if (FStopped)
            return;
        try {
            work();
        } catch (const std::bad_alloc&) {
            FOutOfMemory = true;
            Stop({});
        }
    }
    void Stop(const QString& reason);

    bool Stopped() const { return FStopped; }
    bool OutOfMemory() const { return FOutOfMemory; }
    const QString& Reason() const { return FReason; }

private:
    XML_ParserStruct* FParser;
    bool FStopped = false;
    bool FOutOfMemory = false;
    QString FReason;
};

#pragma once

#include "data/UDeclaredEntities.h"
#include "data/UExpatGuard.h"

// The system library is built with DTD support; this makes its entity
// amplification limits visible in the header.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>
#include <string>
#include <string_view>

// Refuses references to entities a document never declared, which expat
// skips without a word when the document has an external subset: in content
// (its skipped-entity handler), in attribute values (the raw start tag, once
// a DOCTYPE came) and in attribute-list defaults. A member of a reader whose
// object is the parser's user data: Install sets the handlers the guard owns;
// the reader's start-element handler asks StartTagIsClean first, and its
// default handler (set with XML_SetDefaultHandlerExpand) offers each piece to
// Take.
class TEntityGuard {
public:
    TEntityGuard(XML_Parser parser, TParserStop& stop) : FParser(parser), FStop(stop) {}

    template <typename TReader, TEntityGuard TReader::*Guard>
    static void Install(XML_Parser parser)
    {
        XML_SetStartDoctypeDeclHandler(parser, [](void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
            (static_cast<TReader*>(self)->*Guard).FCheckTags = true;
        });
        XML_SetEntityDeclHandler(parser, [](void* self, const XML_Char* name, int isParameter, const XML_Char* value,
                                            int length, const XML_Char*, const XML_Char*, const XML_Char*,
                                            const XML_Char*) {
            (static_cast<TReader*>(self)->*Guard).Declare(name, isParameter != 0, value, length);
        });
        XML_SetSkippedEntityHandler(parser, [](void* self, const XML_Char*, int) {
            (static_cast<TReader*>(self)->*Guard).Refuse();
        });
    }

    // Whether the start tag being reported refers to no undeclared entity;
    // when it does, the parser is stopped.
    bool StartTagIsClean(const XML_Char** atts);
    // Whether piece of raw markup was the guard's to read.
    bool Take(std::string_view piece);

private:
    void Declare(const char* name, bool isParameter, const char* value, int length);
    void Refuse();

    XML_Parser FParser;
    TParserStop& FStop;
    TDeclaredEntities FEntities;
    TAttlistCheck FAttlist;
    bool FCheckTags = false; // a DOCTYPE came: attribute values may refer to entities
    bool FCapturing = false;
    std::string FRawTag;
};

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// The general entities a document declares, to find references to entities
// it never declared. With an external subset, which is never read, expat
// skips such a reference: in content it tells the skipped-entity handler, but
// in an attribute value (or an attribute's default value) it tells no one, so
// the raw markup is checked here.
class TDeclaredEntities {
public:
    // From expat's entity declaration handler. Only the first declaration of
    // a name counts, as in expat; parameter entities are of no concern.
    void Declare(const char* name, bool isParameter, const char* value, int length);

    // Whether text (raw markup) refers to an entity that was never declared,
    // following the replacement texts of those it refers to; each entity is
    // looked into once per document.
    bool ReachUndeclared(std::string_view text);

private:
    struct TEntity {
        std::optional<std::string> Text; // none for an external entity
        bool Visited = false;
    };
    std::unordered_map<std::string, TEntity> FEntities;
};

// Collects an attribute-list declaration from the pieces expat's default
// handler hands over, and checks its default values once it is complete.
class TAttlistCheck {
public:
    // Whether piece starts or continues a declaration.
    bool Takes(std::string_view piece) const { return FInAttlist || piece == "<!ATTLIST"; }
    // Adds piece; at the declaration's end, whether it refers to an
    // undeclared entity.
    bool AddReachesUndeclared(std::string_view piece, TDeclaredEntities& entities);

private:
    bool FInAttlist = false;
    std::string FAttlist;
};

/*
 * Records general entity declarations and follows entity references through replacement texts
 * until one names nothing declared. TAttlistCheck joins an ATTLIST declaration's pieces and checks
 * the declaration whole.
 */
#include "data/UDeclaredEntities.h"

#include <vector>

namespace {

bool IsPredefinedEntity(std::string_view name)
{
    return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

} // namespace

void TDeclaredEntities::Declare(const char* name, bool isParameter, const char* value, int length)
{
    if (isParameter)
        return;
    TEntity entity;
    if (value)
        entity.Text.emplace(value, size_t(length));
    // try_emplace leaves an existing entry alone, so a later declaration of the same name is
    // ignored.
    FEntities.try_emplace(name, std::move(entity));
}

bool TDeclaredEntities::ReachUndeclared(std::string_view text)
{
    // A stack of texts still to scan takes the place of recursion through nested replacement
    // texts.
    std::vector<std::string_view> pending{text};
    while (!pending.empty()) {
        const std::string_view t = pending.back();
        pending.pop_back();
        for (size_t amp = t.find('&'); amp != std::string_view::npos; amp = t.find('&', amp + 1)) {
            const size_t semicolon = t.find(';', amp);
            // A "&" with no ";" after it means no later reference can be complete, so this text is
            // done.
            if (semicolon == std::string_view::npos)
                break;
            const std::string_view name = t.substr(amp + 1, semicolon - amp - 1);
            // Character references and the five predefined entities need no declaration.
            if (name.empty() || name[0] == '#' || IsPredefinedEntity(name))
                continue;
            const auto entity = FEntities.find(std::string(name));
            if (entity == FEntities.end())
                return true;
            // Visited survives across calls: it stops cycles such as a referring to b and b to a,
            // and avoids scanning an entity again in a later tag.
            if (entity->second.Visited)
                continue;
            entity->second.Visited = true;
            // An external entity has no text to follow but counts as declared.
            if (entity->second.Text)
                pending.push_back(*entity->second.Text);
        }
    }
    return false;
}

// A declaration reaches the default handler token by token; outside its
// literals it cannot hold a '&'.
bool TAttlistCheck::AddReachesUndeclared(std::string_view piece, TDeclaredEntities& entities)
{
    if (!FInAttlist) {
        FInAttlist = true;
        FAttlist.clear();
    }
    FAttlist += piece;
    if (piece != ">")
        return false;
    FInAttlist = false;
    return entities.ReachUndeclared(FAttlist);
}

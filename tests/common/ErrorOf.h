#pragma once

#include "data/ULingridError.h"

#include <QString>

// The message of the ELingridError fn raises, or empty when it raises none.
template <typename F>
QString ErrorOf(F&& fn)
{
    try {
        fn();
    } catch (const ELingridError& e) {
        return e.Message();
    }
    return {};
}

#pragma once

// A service that tests replace with a double: Current() is the installed one
// (not owned) or, when none is, the real service TReal.
template <typename TService, typename TReal>
struct TSeam {
    static TService*& Installed()
    {
        static TService* installed = nullptr;
        return installed;
    }

    static TService& Current()
    {
        static TReal real;
        return Installed() ? *Installed() : real;
    }
};

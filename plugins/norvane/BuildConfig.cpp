/*
 * Holds the two fixed BuildConfig values; each is a function-local static built on its first call
 * and returned by the same reference after that.
 */
#include "BuildConfig.h"

namespace norvane {

const BuildConfig& BuildConfig::Norvane()
{
    static const BuildConfig config{"Norvane", "C:\\NorvaneTM.txt", true, true, true, true, 1, false};
    return config;
}

const BuildConfig& BuildConfig::Morvell()
{
    static const BuildConfig config{"Morvell", "C:\\MorvellTM.txt", false, false, false, false, 2, true};
    return config;
}

} // namespace norvane

// Boost.JSON compiled into the Windows build (header-only use: Debian ships no mingw library).
#include <boost/json/src.hpp>

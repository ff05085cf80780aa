#include "platform/files.h"

namespace orvik::platform {
namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

}  // namespace

std::string joinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    path += kSeparator;
    path += name;
    return path;
}

}  // namespace orvik::platform

// Fuzz target for the catalogue check. Whatever the bytes, the check either refuses them with a reason and the
// catalogue holds nothing, or accepts them, and then every message is found again by its English text and every
// text read lies inside the catalogue, terminated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/text/MessageCatalogue.h"

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MessageCatalogue catalogue;
    std::string why;
    if (!catalogue.load(std::string(reinterpret_cast<const char*>(data), size), why)) {
        check(!why.empty());
        check(catalogue.messageCount() == 0);
        check(catalogue.translation("") == nullptr);
        return 0;
    }
    for (std::uint32_t i = 0; i < catalogue.messageCount(); ++i) {
        const char* english = catalogue.original(i);
        const char* translated = catalogue.translation(english);
        check(translated != nullptr);
        // Reading each whole is what the sanitizer watches.
        check(std::strlen(english) < size && std::strlen(translated) < size);
    }
    check(catalogue.header().size() < size);
    return 0;
}

// libFuzzer target: a saved session is bytes a browser kept, and any bytes
// either restore a session whose state passes every invariant and that
// plays on, or are refused with a reason.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "model/roll.h"
#include "session/invariants.h"
#include "session/session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace furnace;
    static auto advisor = std::make_shared<advisor::Advisor>();
    SeededSource rng(1);
    std::string why;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto session = Session::restore(bytes, rng, 1000, why, advisor);
    if (!session) {
        if (why.empty()) {
            std::fprintf(stderr, "refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    // A restored session plays on: the advisor reads it, time passes, a
    // press lands in the middle of the window, and it saves as it was read.
    if (session->save() != bytes) {
        std::fprintf(stderr, "restored and saved again, the bytes differ\n");
        std::abort();
    }
    session->advisorContent();
    session->advanceTo(5000);
    session->press(383, 273, 5000);
    if (auto broken = brokenInvariant(session->form())) {
        std::fprintf(stderr, "invariant broken after a restore: %s\n", broken->c_str());
        std::abort();
    }
    return 0;
}

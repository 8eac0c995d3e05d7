// libFuzzer target: a saved session is bytes a browser kept, and any bytes
// either restore a session whose state passes every invariant and that
// plays on, or are refused with a reason.
#include <cstdio>
#include <cstdlib>
#include <string>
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
    // A restored session saves as it was read (an older layout, in this
    // one's, which reads back the same), and plays on: the advisor reads it
    // with the goal and budget kept, works a few slices of its figures,
    // time passes, and a press lands in the middle of the window.
    const std::string saved = session->save();
    const std::string_view magic = "FURNACE-SESSION";
    const bool older = bytes.size() > magic.size() && bytes[magic.size()] == 1;
    const auto again = Session::restore(saved, rng, 1000, why, advisor);
    if (!again || again->save() != saved || (!older && saved != bytes)) {
        std::fprintf(stderr, "restored and saved again, the bytes differ\n");
        std::abort();
    }
    session->advisorContent();
    for (int slice = 0; slice < 3; ++slice) session->advanceTo(1000);
    session->advisorContent();
    session->advanceTo(5000);
    session->press(383, 273, 5000);
    if (auto broken = brokenInvariant(session->form())) {
        std::fprintf(stderr, "invariant broken after a restore: %s\n", broken->c_str());
        std::abort();
    }
    return 0;
}

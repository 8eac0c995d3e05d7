/*
 * Checks a game state and its window against each other and returns the message of the first rule
 * that fails, or nothing when all hold. The state's own ranges are tested first, then which panels
 * and pieces the window shows, then the tooltip, then the figures on an open panel. Every check
 * only reads, and their order decides which message is reported when several rules break at once.
 */
#include "session/invariants.h"

#include "model/catalogue.h"
#include "model/hidden.h"
#include "model/processing.h"
#include "model/punching.h"
#include "panels/auto_processing.h"
#include "panels/flash.h"
#include "panels/punching_panel.h"
#include "ui/control_groups.h"
#include "ui/message_log.h"
#include "ui/tooltip.h"

namespace furnace {

std::optional<std::string> brokenInvariant(const Form1& f) {
    const SimState& s = f.s;
    const Window& w = f.w;
    const auto fail = [](const char* what) { return std::optional<std::string>(what); };

    // The state.
    if (s.dqzy < 0 || s.dqzy > kProfessionCount) return fail("no such profession");
    // A nonzero s.dqzb must belong to s.dqzy and be shown in the xzb list; 0 means no piece is
    // chosen.
    if (s.dqzb != 0 && (!ownsPiece(s.dqzy, s.dqzb) || !w.isShown("xzb", s.dqzb))) {
        return fail("the current piece is not a listed piece of the profession");
    }
    for (int n = 1; n <= kPieceCount; ++n) {
        if (s.jgdj(n) < 0 || s.jgdj(n) > kProcessingCap) return fail("level out of range");
        if (s.kongshu(n) < 0 || s.kongshu(n) > holeLimit(n)) return fail("holes out of range");
        if (s.jgyc(n) < 0 || s.jgyc(n) > kMaxProcessingGrade) return fail("processing grade out of range");
        // A nonzero processing grade needs a level of at least kHiddenGradeFrom, just as a nonzero
        // punching grade needs at least 4 holes.
        if (s.jgyc(n) > 0 && s.jgdj(n) < kHiddenGradeFrom) return fail("a processing grade below level 10");
        if (s.dkyc(n) < 0 || s.dkyc(n) > 2) return fail("punching grade out of range");
        if (s.dkyc(n) > 0 && s.kongshu(n) < 4) return fail("a punching grade with fewer than 4 holes");
    }
    // Once s.bzsl reaches the profession's piece count the window must already be closed; a closed
    // window is exempt.
    if (s.dqzy != 0 && !w.closed() && s.bzsl >= pieceCount(s.dqzy))
        return fail("the game outlived its last piece");
    if (f.ws.xxts < 0 || f.ws.xxts > kLogCapacity) return fail("log count out of range");
    // Each log entry takes exactly 24 characters of Label1's caption, so 3 entries require a
    // 72-character caption.
    if (w.caption("Label1").size() != static_cast<std::size_t>(f.ws.xxts) * 24)
        return fail("the log disagrees with its count");
    if (figure(w, "sxgs") < 0) return fail("negative boost count");
    // A running flash shows frames 1 to 9 and stops after the ninth.
    for (const auto& [timer, frame] : {std::pair{"gx1", f.ws.gx1z}, std::pair{"gx2", f.ws.gx2z}}) {
        // Only a running timer is held to the frame range; a stopped flash may keep any frame.
        if (w.timerOn(timer) && (frame < 1 || frame > kFlashLastFrame))
            return fail("a flash past its frames");
    }
    // At Instant speed the auto timer may stay on only once autoAttempts has reached
    // kInstantAttempts.
    if (f.ws.speed == AutoSpeed::Instant && w.timerOn("zidong") && f.ws.autoAttempts < kInstantAttempts)
        return fail("an instant run is still going");

    // The window.
    int panels = 0;
    for (const std::string_view p : kPanelFaces) panels += w.isShown(p) ? 1 : 0;
    if (panels > 1) return fail("two panels at once");
    for (int n = 1; n <= kPieceCount; ++n) {
        // The xzzb marker may show only on the chosen piece, and only while that piece is also
        // listed.
        if (w.isShown("xzzb", n) && (n != s.dqzb || !w.isShown("xzb", n)))
            return fail("a stray selection marker");
        if (w.isShown("xzb", n) && !ownsPiece(s.dqzy, n)) return fail("another profession's piece is listed");
    }

    // The tooltip shows the current piece as it is, and only then.
    const int n = s.dqzb;
    // With no piece chosen, none of the four tooltip parts may show; with one chosen, the rest is
    // checked only while zbmz is shown.
    if (n == 0) {
        for (const char* part : {"shang", "xia", "zbmz", "dmz"}) {
            if (w.isShown(part)) return fail("a tooltip with no piece chosen");
        }
    } else if (w.isShown("zbmz")) {
        const int L = s.jgdj(n), holes = s.kongshu(n);
        std::string name(pieceName(n));
        // At level 7 the caption must be the piece's name followed by +7; at level 0 the name
        // stands alone.
        if (L > 0) name += "+" + std::to_string(L);
        if (w.caption("zbmz") != name) return fail("the tooltip names the piece wrongly");
        if (!(w.colour("zbmz") == nameColour(holes))) return fail("the name has the wrong colour");
        if (!w.isShown("zb", n)) return fail("the tooltip lacks its body");
        // Exactly one row matches: at level 0 all fifteen level rows are hidden, and the same
        // holds for the hole rows 1 to 7.
        for (int i = 1; i <= 15; ++i) {
            if (w.isShown("jg", i) != (i == L)) return fail("the level row disagrees");
        }
        for (int i = 1; i <= 7; ++i) {
            if (w.isShown("ks", i) != (i == holes)) return fail("the hole row disagrees");
        }
        if (w.isShown("jgycsz") != (s.jgyc(n) > 0)) return fail("the processing hidden text disagrees");
        if (w.isShown("dkycsz") != (s.dkyc(n) > 0)) return fail("the punching hidden text disagrees");
        if (s.jgyc(n) > 0 && w.caption("jgycsz") != jgycsz_a(n, s.jgyc(n)))
            return fail("wrong processing text");
        if (s.dkyc(n) > 0 && w.caption("dkycsz") != dkycsz_a(n, s.dkyc(n)))
            return fail("wrong punching text");
    }

    // Every figure on an open panel agrees with the model.
    if (n != 0 && w.isShown("jgjm") && w.isShown("jgx")) {
        const int L = s.jgdj(n);
        if (w.caption("jgx") != std::to_string(jgNext(L))) return fail("next level figure");
        if (w.caption("jgq") != std::to_string(jgGold(L))) return fail("processing gold figure");
        if (w.isShown("jgwn") != (L >= 3)) return fail("万年玄石 shown at the wrong level");
        if (L >= 3 && w.caption("jgwn") != std::to_string(jgStones(L))) return fail("万年玄石 figure");
    }
    if (n != 0 && w.isShown("dkjm") && w.isShown("dkx")) {
        const auto next = nextHoleInputs(s, n, 0);
        // An empty result means the piece takes no more holes, which contradicts a shown next-hole
        // figure.
        if (!next) return fail("next hole shown for a full piece");
        if (w.caption("dkx") != std::to_string(s.kongshu(n) + 1)) return fail("next hole figure");
        if (figure(w, "dkq") != next->gold) return fail("punching gold figure");
        if (visibleTier(w) != next->tier) return fail("material picture");
        // s.cgl must equal, exactly, the rate recomputed for the next hole and the boost count
        // shown in sxgs.
        const auto rate = punchRate(family(n), s.kongshu(n) + 1, figure(w, "sxgs"));
        if (!rate || *rate != s.cgl) return fail("the rate disagrees with the boost count");
        if (w.isShown("cglxs") && w.caption("cglxs").find('%') == std::string::npos)
            return fail("rate label");
    }
    return std::nullopt;
}

}  // namespace furnace

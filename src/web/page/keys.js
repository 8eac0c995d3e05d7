// Keys and the player's settings: Return and Escape close the game-over
// box, F2 shows and hides the advisor, and the advisor's choice outlives
// the visit, as the desktop keeps it.

const ADVISOR_KEY = "furnace-advisor";

export function advisorWanted() {
  try {
    return localStorage.getItem(ADVISOR_KEY) !== "hidden";
  } catch (e) {
    return true; // storage may be off (a private window)
  }
}

export function rememberAdvisor(shown) {
  try {
    localStorage.setItem(ADVISOR_KEY, shown ? "shown" : "hidden");
  } catch (e) {
    // Storage may be off: the choice lasts this visit.
  }
}

// A device with a mouse or a touchpad has a keyboard as a rule; a phone or
// a tablet, touch alone, has none to press F2 on.
export function hasKeyboard() {
  return matchMedia("(any-pointer: fine)").matches || !(navigator.maxTouchPoints > 0);
}

export function listenForKeys({ boxOpen, closeBox, toggleAdvisor }) {
  window.addEventListener("keydown", (event) => {
    if (boxOpen() && (event.key === "Enter" || event.key === "Escape")) {
      event.preventDefault();
      closeBox();
    } else if (event.key === "F2") {
      event.preventDefault();
      toggleAdvisor();
    }
  });
}

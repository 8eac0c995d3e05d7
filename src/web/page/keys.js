// Keys and the player's settings: the keys the module answers (Return and
// Escape close a box, F1 opens the help, F2 shows and hides the advisor),
// and the advisor's choice, which outlives the visit as the desktop keeps it.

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

// Keys as the module names them (`keys`, the module's Key); what each does,
// `command(key)`, is the module's to say (KeyCommand, named in `commands`).
export function listenForKeys({ keys, commands, command, closeBox, help, toggleAdvisor }) {
  const named = { Enter: keys.return, Escape: keys.escape, F1: keys.f1, F2: keys.f2 };
  const act = {
    [commands.closeBox]: closeBox,
    [commands.help]: help,
    [commands.toggleAdvisor]: toggleAdvisor,
  };
  window.addEventListener("keydown", (event) => {
    const key = event.key in named ? named[event.key] : keys.other;
    const what = act[command(key)];
    if (!what) return;
    event.preventDefault();
    what();
  });
}

#pragma once

namespace tomiza::host {

// Keeps frames of other sites (the players) apart from the app's page:
// - every site the window shows gets a render process of its own, as Chromium's strict site
//   isolation does (the engine leaves it off): a player that never returns from a script, or takes
//   all the memory it can, stops only its own frame, never the app's page. A window without
//   players still runs one render process;
// - a frame whose permissions say `focus-without-user-activation 'none'` (the interface gives its
//   players that) cannot take the keyboard by script, only when the user clicks or tabs into it:
//   a player that focused itself would read what the user types into the app. The engine knows the
//   permission but enforces it only with this switch.
// Adds the engine's switches, after any that the user or a test gave; must run before the
// application object exists.
void isolate_sites();

}  // namespace tomiza::host

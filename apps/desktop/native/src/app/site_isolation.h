#pragma once

namespace tomiza::host {

// Gives every site the window shows a render process of its own, as Chromium's strict site
// isolation does (the engine leaves it off): a player of another origin that never returns from a
// script, or takes all the memory it can, stops only its own frame, never the app's page. A window
// without players still runs one render process. Adds the engine's switch for it, after any that
// the user or a test gave; must run before the application object exists.
void isolate_sites();

}  // namespace tomiza::host

// The frames of outside players (videos, music). They keep playing in the sandbox, but may navigate
// nothing but themselves: no top navigation, no new windows, no forms. They take the keyboard only
// from the user (a click in the player, Tab), never by a script of their own, which would read what
// the user types into the app; the desktop host enforces that permission, a browser may ignore it.

export const PLAYER_SANDBOX = 'allow-scripts allow-same-origin';

const NO_FOCUS_BY_SCRIPT = "focus-without-user-activation 'none'";

export const PLAYER_PERMISSIONS = `accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture; web-share; ${NO_FOCUS_BY_SCRIPT}`;

export const MUSIC_PLAYER_PERMISSIONS = `encrypted-media; ${NO_FOCUS_BY_SCRIPT}`;

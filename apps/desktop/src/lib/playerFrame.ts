// The frames of outside players (videos, music). They keep playing in the sandbox, but may navigate
// nothing but themselves: no top navigation, no new windows, no forms.

export const PLAYER_SANDBOX = 'allow-scripts allow-same-origin';

export const PLAYER_PERMISSIONS = 'accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture; web-share';

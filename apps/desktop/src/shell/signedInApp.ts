// The part of the interface that the sign-in screen does not need: the signed-in layout, what runs
// for a signed-in account, and the desktop integration. It is a script of its own that the shell
// loads after its first screen is painted, so a start parses and runs only what that screen shows.

export { SignedInLayout } from './SignedInLayout';
export { startAccountWork } from './accountWork';
export { startDesktopIntegration } from './pageDesktop';

export type SignedInApp = typeof import('./signedInApp');

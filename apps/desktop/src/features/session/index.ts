// Signing out, switching accounts and ending a session the service ended: shared by the shell and
// the settings. The live pieces of an account (media room, call overlays) join the session here.
export { dropEndedSession, dropLostSession, endDeletedAccountSession, placeKeeper, quitPageForUpdate, signOutOfPage, switchToSavedAccount } from './pageSession';
export { joinSession, leaveMediaRooms, leaveMediaRoomsWithin } from './sessionParticipants';
export { SESSION_EXPIRED_TEXT } from './sessionEnd';

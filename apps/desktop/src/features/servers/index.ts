// What other areas may import from this one (lint allows no deeper import).
export { serverActions } from './pageServers';
export { SuspendedServerDialog } from './SuspendedServerDialog';
export { parseSuspendedServer, type SuspendedServerAppeal } from './suspendedServer';

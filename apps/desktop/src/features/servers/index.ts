// What other areas may import from this one (lint allows no deeper import).
export { ServerActionsContext, useServerActions } from './serverContext';
export type { ServerActions } from './serverActions';
export { SuspendedServerDialog } from './SuspendedServerDialog';
export { parseSuspendedServer, type SuspendedServerAppeal } from './suspendedServer';

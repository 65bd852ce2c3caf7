// A server the moderators closed: the service refuses to open it with a message that names the
// server and the notice its owner reads before appealing.

import type { RecordId } from '../../api/records';

export const SUSPENDED_PREFIX = 'SERVER_SUSPENDED_OWNER:';

export interface SuspendedServerAppeal {
  serverId: RecordId;
  notice: string;
}

/** Reads the owner's appeal out of a "SERVER_SUSPENDED_OWNER:<serverId>:<notice>" message. */
export function parseSuspendedServer(message: string, requestedServerId: RecordId): SuspendedServerAppeal | null {
  if (!message.startsWith(SUSPENDED_PREFIX)) return null;
  const rest = message.slice(SUSPENDED_PREFIX.length);
  const colon = rest.indexOf(':');
  if (colon > 0) return { serverId: rest.slice(0, colon), notice: rest.slice(colon + 1) };
  return { serverId: requestedServerId, notice: rest };
}

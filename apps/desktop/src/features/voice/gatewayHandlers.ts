// Gateway events this area reacts to; the shell's dispatch joins this table with the others.

import type { GatewayHandlerTable } from '../../gateway/dispatch';

export const voiceGatewayHandlers: GatewayHandlerTable = {};

// `serviceEndpoints`: every REST method of the chat service, assembled from the areas.

import { serviceApiClient } from '../client';
import { accountEndpoints } from './account';
import { adminEndpoints } from './admin';
import { authEndpoints } from './auth';
import { conversationEndpoints } from './conversations';
import { economyEndpoints } from './economy';
import { mediaEndpoints } from './media';
import { messageEndpoints } from './messages';
import { moderationEndpoints } from './moderation';
import { peopleEndpoints } from './people';
import type { EndpointClient } from './request';
import { serverEndpoints } from './servers';
import { supportEndpoints } from './support';
import { voiceRoomEndpoints } from './voiceRooms';

export function createServiceEndpoints(client: EndpointClient) {
  return {
    ...authEndpoints(client),
    ...accountEndpoints(client),
    ...peopleEndpoints(client),
    ...conversationEndpoints(client),
    ...messageEndpoints(client),
    ...mediaEndpoints(client),
    ...serverEndpoints(client),
    ...voiceRoomEndpoints(client),
    ...economyEndpoints(client),
    ...supportEndpoints(client),
    ...moderationEndpoints(client),
    ...adminEndpoints(client),
  };
}

export type ServiceEndpoints = ReturnType<typeof createServiceEndpoints>;

/** The page's one endpoint object, sending through the page's one client. */
export const serviceEndpoints: ServiceEndpoints = createServiceEndpoints(serviceApiClient);

export type { EndpointClient } from './request';
export * from './types';
export type * from './answers';
export * from './messageBodies';
export { DEVICE_NAME, DEVICE_PLATFORM } from './request';
export { INVITE_LIFETIME_HOURS } from './servers';
export { MESSAGE_PAGE_SIZE } from './messages';
export { AUDIT_LOG_PAGE_SIZE } from './admin';
export { OPEN_REPORTS } from './moderation';
export { STORY_BACKGROUND } from './people';

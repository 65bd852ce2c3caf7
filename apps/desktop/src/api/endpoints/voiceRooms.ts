// Media-room tokens for voice channels and direct calls.

import { tokenMeta } from '../records';
import { decoded, send, servicePath, type EndpointClient } from './request';

export function voiceRoomEndpoints({ apiRequest }: EndpointClient) {
  return {
    getVoiceChannelToken: async (channelId: string) =>
      apiRequest(servicePath`/api/v1/rtc/channels/${channelId}/token`, send('POST')).then(decoded('media-room token', tokenMeta)),

    getDmCallToken: async (conversationId: string) =>
      apiRequest(servicePath`/api/v1/rtc/dm/${conversationId}/token`, send('POST')).then(decoded('media-room token', tokenMeta)),
  };
}

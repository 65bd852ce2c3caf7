// Media-room tokens for voice channels and direct calls.

import type { TokenMeta } from '../records';
import { send, servicePath, type EndpointClient } from './request';

export function voiceRoomEndpoints({ apiRequest }: EndpointClient) {
  return {
    getVoiceChannelToken: async (channelId: string) =>
      apiRequest<TokenMeta>(servicePath`/api/v1/rtc/channels/${channelId}/token`, send('POST')),

    getDmCallToken: async (conversationId: string) =>
      apiRequest<TokenMeta>(servicePath`/api/v1/rtc/dm/${conversationId}/token`, send('POST')),
  };
}

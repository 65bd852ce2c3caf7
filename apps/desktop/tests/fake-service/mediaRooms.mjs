// @ts-check
import { randomBytes } from 'node:crypto';
import { badRequest, notFound } from './errors.mjs';
import { membersOf } from './state.mjs';
import { requireConversation, requireServerMember } from './routes/helpers.mjs';
import { signRoomToken } from '../media-server/roomToken.mjs';

/**
 * Where the media rooms live and how their tokens are signed. The media server of `tests/media-server/`
 * admits only tokens signed with the same secret.
 * @typedef {{ url: string, secret: string }} MediaRoomsConfig
 */

/**
 * @param {{ url?: string, secret?: string }} [options]
 * @returns {MediaRoomsConfig}
 */
export function mediaRoomsConfig(options = {}) {
  return {
    url: options.url ?? process.env.TOMIZA_MEDIA_URL ?? 'ws://127.0.0.1:7880',
    secret: options.secret ?? process.env.TOMIZA_MEDIA_SECRET ?? randomBytes(24).toString('base64url'),
  };
}

/**
 * What a media room's token carries.
 * @param {MediaRoomsConfig} config
 * @param {string} room
 * @param {{ id: string, username: string, display_name?: string | null }} user
 */
function tokenMeta(config, room, user) {
  return {
    livekit_url: config.url,
    token: signRoomToken({ room, identity: user.id, name: user.display_name || user.username }, config.secret),
    ice_servers: [],
    audio_profile: {
      echo_cancellation: true,
      noise_suppression: true,
      auto_gain_control: true,
      sample_rate_hz: 48000,
      dtx: true,
      red_fec: true,
      bitrate_bps: 64000,
    },
    video_limits: { max_height: 1080, max_fps: 60, max_bitrate_kbps: 6000, preferred_codecs: ['vp9', 'h264', 'vp8'] },
  };
}

/**
 * @param {import('./router.mjs').Router} r
 * @param {MediaRoomsConfig} config
 */
export function registerMediaRoomRoutes(r, config) {
  r.post('/api/v1/rtc/channels/:channelId/token', (ctx) => {
    const channel = ctx.state.channels.get(ctx.params.channelId);
    if (!channel || channel.kind !== 'voice') throw notFound('Ses kanalı bulunamadı.');
    requireServerMember(ctx, channel.server_id);
    return tokenMeta(config, `channel:${channel.id}`, ctx.user);
  });

  r.post('/api/v1/rtc/dm/:conversationId/token', (ctx) => {
    const conversation = requireConversation(ctx, ctx.params.conversationId);
    if (conversation.server_id !== null || membersOf(ctx.state, conversation).length < 2) {
      throw badRequest('Bu sohbette arama başlatılamaz.');
    }
    return tokenMeta(config, `dm:${conversation.id}`, ctx.user);
  });
}

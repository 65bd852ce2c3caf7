// @ts-check
import { ServiceError, badRequest, forbidden, notFound } from '../errors.mjs';
import { findUserByUsername, friendshipBetween, isBlocked, nextId, nowIso } from '../state.mjs';
import { requireText } from './helpers.mjs';

/** @param {any} ctx @param {string[]} userIds @param {string} status */
function tell(ctx, userIds, status) {
  ctx.gateway.emit(userIds, { type: 'friend.updated', actor_id: ctx.user.id, actor_display_name: ctx.user.display_name, status });
}

/** @param {import('../router.mjs').Router} r */
export function registerFriendRoutes(r) {
  r.get('/api/v1/friends', (ctx) =>
    [...ctx.state.friendships.values()]
      .filter((f) => f.requester_id === ctx.user.id || f.addressee_id === ctx.user.id)
      .flatMap((f) => {
        const incoming = f.addressee_id === ctx.user.id;
        const peer = ctx.state.users.get(incoming ? f.requester_id : f.addressee_id);
        if (!peer) return [];
        return [{
          id: f.id,
          peer_id: peer.id,
          peer_username: peer.username,
          peer_display_name: peer.display_name,
          peer_avatar_url: peer.avatar_url,
          peer_presence: peer.presence,
          status: f.status,
          incoming: f.status === 'pending' && incoming,
        }];
      }),
  );

  r.post('/api/v1/friends/request', (ctx) => {
    const target = findUserByUsername(ctx.state, requireText(ctx.body, 'username', 'Kullanıcı adı gerekli.'));
    if (!target || target.account_status === 'banned') throw notFound('Kullanıcı bulunamadı.');
    if (target.id === ctx.user.id) throw badRequest('Kendine arkadaşlık isteği gönderemezsin.');
    if (isBlocked(ctx.state, target.id, ctx.user.id) || isBlocked(ctx.state, ctx.user.id, target.id)) {
      throw forbidden('Bu kullanıcıya istek gönderilemiyor.');
    }
    const existing = friendshipBetween(ctx.state, ctx.user.id, target.id);
    if (existing?.status === 'accepted') throw new ServiceError(409, 'already_friends', 'Zaten arkadaşsınız.');
    if (existing && existing.requester_id === ctx.user.id) throw new ServiceError(409, 'request_pending', 'Arkadaşlık isteği zaten gönderildi.');
    if (existing) {
      // The other side had already asked: asking back accepts.
      existing.status = 'accepted';
      tell(ctx, [ctx.user.id, target.id], 'accepted');
      return { status: 'accepted' };
    }
    const id = nextId(ctx.state, 'frd');
    ctx.state.friendships.set(id, { id, requester_id: ctx.user.id, addressee_id: target.id, status: 'pending', created_at: nowIso() });
    tell(ctx, [ctx.user.id, target.id], 'pending');
    return { status: 'pending' };
  });

  r.post('/api/v1/friends/:friendshipId/accept', (ctx) => {
    const friendship = ctx.state.friendships.get(ctx.params.friendshipId);
    if (!friendship) throw notFound('Arkadaşlık isteği bulunamadı.');
    if (friendship.addressee_id !== ctx.user.id) throw forbidden('Bu isteği yalnızca alıcısı kabul edebilir.');
    if (friendship.status === 'accepted') return;
    friendship.status = 'accepted';
    tell(ctx, [friendship.requester_id, friendship.addressee_id], 'accepted');
  });

  r.delete('/api/v1/friends/:friendshipId', (ctx) => {
    const friendship = ctx.state.friendships.get(ctx.params.friendshipId);
    if (!friendship) throw notFound('Arkadaşlık bulunamadı.');
    if (friendship.requester_id !== ctx.user.id && friendship.addressee_id !== ctx.user.id) throw forbidden();
    ctx.state.friendships.delete(friendship.id);
    tell(ctx, [friendship.requester_id, friendship.addressee_id], 'removed');
  });
}

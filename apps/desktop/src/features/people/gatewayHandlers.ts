// Live presence and friendship changes.

import type { GatewayHandlerTable } from '../../gateway/dispatch';

export const peopleGatewayHandlers: GatewayHandlerTable = {
  'presence.update': (e, ctx) => ctx.state().applyPresenceUpdate(e.user_id, e.status),

  'friend.updated': (e, ctx) => {
    // Lists that answer after the account was switched or signed out are the previous account's.
    const account = ctx.state().user?.id;
    void Promise.all([ctx.api.listFriends(), ctx.api.listConversations()])
      .then(([friends, conversations]) => {
        if (ctx.state().user?.id !== account) return;
        ctx.state().setFriends(friends);
        ctx.state().setConversations(conversations);
      })
      .catch(() => undefined);
    if (!e.actor_id || e.actor_id === ctx.state().user?.id) return;
    ctx.tones.playMessage();
    const name = e.actor_display_name || 'Bir kullanıcı';
    const [title, body] =
      e.status === 'accepted'
        ? ['Arkadaşlık Kabul Edildi', `${name} arkadaşlık isteğini kabul etti!`]
        : ['Yeni Arkadaşlık İsteği', `${name} sana arkadaşlık isteği gönderdi.`];
    ctx.state().setNotice({ id: `friend-${ctx.now()}`, title, body, openFriendsModal: true });
    ctx.notify(`Tomiza — ${title}`, body, () => ctx.state().setModal('friends'));
  },
};

// Live presence and friendship changes.

import { playMessageTone, type DispatchContext, type GatewayHandlerTable } from '../../gateway/dispatch';
import { coalesced } from '../../lib/singleFlight';

// A burst of friendship changes asks for the lists once more after the running request, not once per
// change; one refresher per context keeps two accounts' refreshes apart. Lists that answer after the
// account was switched or signed out are the previous account's and are dropped.
const listRefreshers = new WeakMap<DispatchContext, () => Promise<void>>();
function refreshPeopleLists(ctx: DispatchContext): Promise<void> {
  let refresh = listRefreshers.get(ctx);
  if (!refresh) {
    refresh = coalesced(async () => {
      const account = ctx.state().user?.id;
      const [friends, conversations] = await Promise.all([ctx.api.listFriends(), ctx.api.listConversations()]);
      if (ctx.state().user?.id !== account) return;
      ctx.state().setFriends(friends);
      ctx.state().setConversations(conversations);
    });
    listRefreshers.set(ctx, refresh);
  }
  return refresh();
}

export const peopleGatewayHandlers: GatewayHandlerTable = {
  'presence.update': (e, ctx) => ctx.state().applyPresenceUpdate(e.user_id, e.status),

  'friend.updated': (e, ctx) => {
    void refreshPeopleLists(ctx);
    if (!e.actor_id || e.actor_id === ctx.state().user?.id) return;
    playMessageTone(ctx);
    const name = e.actor_display_name || 'Bir kullanıcı';
    const [title, body] =
      e.status === 'accepted'
        ? ['Arkadaşlık Kabul Edildi', `${name} arkadaşlık isteğini kabul etti!`]
        : ['Yeni Arkadaşlık İsteği', `${name} sana arkadaşlık isteği gönderdi.`];
    ctx.state().setNotice({ id: `friend-${ctx.now()}`, title, body, openFriendsModal: true });
    ctx.notify(`Tomiza — ${title}`, body, () => ctx.state().setModal('friends'));
  },
};

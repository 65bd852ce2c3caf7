// Call signals from the gateway. A signal acts only on the call it names: a "cancel" for another
// conversation leaves the call on screen alone, and the user's own signals from another device
// never ring this one.

import type { GatewayHandlerTable } from '../../gateway/dispatch';
import { RING_TIMEOUT_MS } from './callActions';

/** The timer that stops an unanswered incoming call ringing, as the caller gives up after as long. */
const INCOMING_TIMEOUT = 'incoming-call';

export const callsGatewayHandlers: GatewayHandlerTable = {
  'call.signal': (e, ctx) => {
    const state = ctx.state();
    const ownId = state.user?.id;
    const fromSelf = Boolean(ownId) && e.caller_id === ownId;
    const incoming = state.incomingCall;
    const outgoing = state.outgoingCall;
    const incomingHere = incoming !== null && incoming.conversationId === e.conversation_id;
    const outgoingHere = outgoing !== null && outgoing.conversationId === e.conversation_id;

    switch (e.action) {
      case 'ring': {
        // The user's own call, seen from another of their devices.
        if (fromSelf) return;
        ctx.tones.startIncomingRingtone();
        const call = {
          conversationId: e.conversation_id,
          callerId: e.caller_id,
          callerName: e.caller_name ?? '',
          callerAvatar: e.caller_avatar ?? null,
          video: Boolean(e.video),
        };
        state.setIncomingCall(call);
        ctx.restartTimer(INCOMING_TIMEOUT, RING_TIMEOUT_MS, () => {
          if (ctx.state().incomingCall !== call) return;
          ctx.tones.stopRingtone();
          ctx.state().setIncomingCall(null);
        });
        ctx.notify(
          `📞 ${e.caller_name ?? ''} seni arıyor!`,
          e.video ? 'Gelen Görüntülü Çağrı — Yanıtlamak için tıkla' : 'Gelen Sesli Çağrı — Yanıtlamak için tıkla',
        );
        return;
      }
      case 'accept': {
        if (fromSelf) {
          // Answered on another device: this one stops ringing.
          if (incomingHere) {
            ctx.tones.stopRingtone();
            ctx.cancelTimer(INCOMING_TIMEOUT);
            state.setIncomingCall(null);
          }
          return;
        }
        if (!outgoingHere) return;
        ctx.tones.playCallConnectedChime();
        state.setOutgoingCall(null);
        state.showToast('success', `🔔 ${e.caller_name ?? ''} aramayı yanıtladı!`);
        return;
      }
      case 'decline':
      case 'cancel': {
        if (!incomingHere && !outgoingHere) return;
        ctx.tones.playCallDeclined();
        if (incomingHere) {
          ctx.cancelTimer(INCOMING_TIMEOUT);
          state.setIncomingCall(null);
        }
        if (outgoingHere) {
          state.setOutgoingCall(null);
          if (e.action === 'decline') state.showToast('info', 'Çağrı reddedildi veya karşı taraf meşgul.');
        }
        return;
      }
      default:
        return;
    }
  },
};

// The ringing overlay of a call this user makes, and the dialog of a call ringing for this user. Both
// live above everything else; the shell draws them with the signed-in layout.

import PhoneOff from 'lucide-react/icons/phone-off';
import Phone from 'lucide-react/icons/phone';
import { useEffect, useId, useRef } from 'preact/hooks';
import type { OutgoingCall, ShellNavigation } from '../../store';
import { joinSession } from '../session';
import { Avatar } from '../attachments';
import { Button, Dialog, LAYERS, usePanelFocus } from '../../ui';
import { useCallActions, useCallStore } from './callsContext';

export function CallOverlays({ nav }: { nav: Pick<ShellNavigation, 'openConversation'> }) {
  const callActions = useCallActions();
  const outgoing = useCallStore((s) => s.outgoingCall);
  const incoming = useCallStore((s) => s.incomingCall);
  // The dialog itself takes the focus, not "Reddet": a key the user was pressing in the composer as
  // the call came in must not answer it.
  const ringing = useRef<HTMLDivElement>(null);
  const ringingId = useId();

  // The room and any ringing belong to the signed-in account: sign-out and an account switch let go of them.
  useEffect(
    () =>
      joinSession({
        leaveMediaRoom: () => callActions.leaveRoomForSessionEnd(),
        clearCallOverlays: () => callActions.dropCalls(),
      }),
    [callActions],
  );

  return (
    <>
      {outgoing ? <OutgoingCallBanner call={outgoing} onCancel={() => callActions.cancelOutgoingCall()} /> : null}
      {incoming ? (
        // A ringing call waits for an answer: a click beside it or Escape leaves it ringing.
        // Its name says who calls and how, and so does the part that takes the focus: a screen reader
        // announces both as the call comes in.
        <Dialog
          title={ringingName(incoming)}
          onClose={() => undefined}
          layer={LAYERS.incomingCall}
          look="plain"
          width="sm"
          role="alertdialog"
          bare
          backdropClass="bg-slate-950/70 p-4 backdrop-blur-md"
          closeOnBackdrop={false}
          closeOnEscape={false}
          initialFocus={() => ringing.current}
          name="incoming-call"
        >
          <div
            ref={ringing}
            tabIndex={-1}
            role="group"
            // Named in words, not by the shown kind line, whose capitals a screen reader would spell.
            aria-label={ringingName(incoming)}
            aria-describedby={`${ringingId}-doing`}
            data-part="incoming-call"
            class="t-animate-enter flex w-full flex-col items-center gap-4 rounded-3xl outline-none border border-emerald-500/60 bg-slate-900 px-8 py-7 text-center text-slate-100 shadow-2xl shadow-emerald-900/50"
          >
            <span class="rounded-full p-1.5 ring-4 ring-emerald-500/60 animate-pulse">
              <Avatar name={incoming.callerName} avatarUrl={incoming.callerAvatar} userId={incoming.callerId} size="lg" />
            </span>
            <p class="text-xs font-semibold uppercase tracking-wider text-emerald-400">
              {incoming.video ? '📹 Gelen Görüntülü Çağrı' : '📞 Gelen Sesli Çağrı'}
            </p>
            <p class="font-display text-xl font-bold text-white" data-part="caller-name">
              {incoming.callerName}
            </p>
            <p id={`${ringingId}-doing`} class="-mt-3 text-sm text-slate-400">
              Seni şu an arıyor...
            </p>
            <div class="mt-2 flex w-full gap-3">
              <Button variant="danger" block data-action="decline-call" onClick={() => callActions.declineIncomingCall(incoming)}>
                <PhoneOff size={16} />
                Reddet
              </Button>
              <Button variant="success" block data-action="answer-call" onClick={() => callActions.answerIncomingCall(incoming, nav.openConversation)}>
                <Phone size={16} />
                Yanıtla
              </Button>
            </div>
          </div>
        </Dialog>
      ) : null}
    </>
  );
}

const stayOpen = () => undefined;

/** How a ringing call is named for a screen reader: how it calls, then who. */
const ringingName = ({ video, callerName }: { video: boolean; callerName: string }) => `${video ? 'Gelen görüntülü çağrı' : 'Gelen sesli çağrı'}: ${callerName}`;

/**
 * The ringing of a call this user makes. It covers the header's call buttons and sits last in the
 * page, so it takes the focus itself when it shows (not "İptal": a repeated Enter on the call button
 * must not cancel the call), and hands it back to where it came from when the call is answered,
 * refused or cancelled, instead of leaving it on the page.
 */
function OutgoingCallBanner({ call, onCancel }: { call: OutgoingCall; onCancel(): void }) {
  const banner = usePanelFocus<HTMLDivElement>(stayOpen, (self) => self);
  const id = useId();
  // Read as it takes the focus: who is rung and how. A status region made together with its words
  // is often not read at all.
  return (
    <div
      ref={banner.ref}
      tabIndex={-1}
      data-part="outgoing-call"
      role="group"
      aria-labelledby={`${id}-who`}
      aria-describedby={`${id}-how`}
      class="fixed left-1/2 top-5 flex -translate-x-1/2 items-center gap-4 rounded-2xl border border-emerald-500/60 bg-slate-900/95 px-5 py-3.5 text-slate-100 shadow-2xl shadow-emerald-900/40 backdrop-blur"
      style={{ zIndex: LAYERS.outgoingCall }}
    >
      <span class="relative flex h-3 w-3 shrink-0">
        <span class="absolute inline-flex h-full w-full animate-ping rounded-full bg-emerald-400 opacity-75" />
        <span class="relative inline-flex h-3 w-3 rounded-full bg-emerald-500" />
      </span>
      <div class="min-w-0">
        <p id={`${id}-who`} class="font-display truncate text-sm font-bold text-white">
          📞 {call.targetLabel} çaldırılıyor...
        </p>
        <p id={`${id}-how`} class="text-xs text-slate-400">{call.video ? 'Görüntülü Arama' : 'Sesli Arama'} • Yanıt bekleniyor</p>
      </div>
      <Button variant="danger" size="sm" data-action="cancel-call" onClick={onCancel}>
        <PhoneOff size={15} />
        İptal
      </Button>
    </div>
  );
}

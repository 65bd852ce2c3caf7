// The signed-in interface: rail, sidebar with the voice dock at its foot, the conversation column,
// the right panel, and the overlays above them.

import { CallOverlays } from '../features/calls';
import { ConversationView, DroppedLinkShield } from '../features/conversation';
import { SuspendedServerDialog } from '../features/servers';
import { VoiceDock } from '../features/voice';
import { toggleCamera } from '../features/calls';
import { useEffect, useRef } from 'preact/hooks';
import type { ComponentChildren } from 'preact';
import { HomeSidebar, Rail, RightPanel, ServerSidebar } from '../features/sidebars';
import { clientStore, useClientStore } from '../store';
import { focusIsLost, keepFocusFromFalling, recoverFocus } from '../ui';
import { gatewayClient } from '../gateway';
import { ConnectionLine } from './ConnectionLine';
import { ModalHost } from './ModalHost';
import { NoticeCard } from './NoticeCard';
import { shellNavigation } from './pageNavigation';
import { SkipToContent } from './SkipToContent';
import { patchShell, useShellState } from './shellStore';

const nav = shellNavigation;

const composerBox = () => document.querySelector<HTMLElement>('[data-part="conversation"] [data-part="composer-input"]');
const firstConversation = (sidebar: { current: HTMLElement | null }) => sidebar.current?.querySelector<HTMLElement>('[data-part="conversation-list"] button');
const friendsButton = (sidebar: { current: HTMLElement | null }) => sidebar.current?.querySelector<HTMLElement>('[data-part="friends-button"]');

/**
 * Where the focus goes when the control that held it went away and nothing near it is left: the
 * open conversation's composer, else, once the page has settled, the sidebar's first conversation,
 * its open (or first) channel, or its first control.
 */
function whereWorkGoesOn(sidebar: { current: HTMLElement | null }, settled: boolean): HTMLElement | null | undefined {
  const composer = composerBox();
  if (composer || !settled) return composer;
  const inSidebar = (selector: string) => sidebar.current?.querySelector<HTMLElement>(selector);
  return firstConversation(sidebar) ?? inSidebar('button[data-channel-id][aria-current="true"], button[data-channel-id]') ?? inSidebar('button, input');
}

/**
 * After signing in (or a restored session) the focus starts in the open conversation's composer,
 * else on the first conversation of the list, as soon as either is shown. The user moving first
 * (a press anywhere, a control focused) ends the wait.
 */
function useLandingFocus(sidebar: { current: HTMLElement | null }) {
  useEffect(() => {
    let frame = 0;
    let waiting = true;
    const stop = () => {
      waiting = false;
      cancelAnimationFrame(frame);
      unsubscribe();
      window.removeEventListener('pointerdown', stop, true);
    };
    // An account without conversations is shown the way to make one, once its lists have come.
    let listsCame = false;
    const place = () => {
      frame = 0;
      if (!focusIsLost() || recoverFocus(composerBox, () => firstConversation(sidebar), () => (listsCame ? friendsButton(sidebar) : null))) stop();
    };
    const schedule = () => {
      if (waiting && frame === 0) frame = requestAnimationFrame(place);
    };
    const unsubscribe = clientStore.subscribe((state, previous) => {
      if (state.conversations !== previous.conversations) listsCame = true;
      schedule();
    });
    window.addEventListener('pointerdown', stop, true);
    schedule();
    return stop;
  }, [sidebar]);
}

/**
 * Leaving a voice channel takes the dock and its buttons away: the focus goes to the channel just
 * left in the sidebar, or to the composer when that channel is not shown, else where the work goes
 * on. The room is marked as placing the focus, so the keeper of lost focus leaves this to here.
 */
function useFocusAfterVoice(sidebar: { current: HTMLElement | null }) {
  useEffect(() => {
    let frame = 0;
    const unsubscribe = clientStore.subscribe((state, previous) => {
      // A channel or a call: the dock's room goes whenever the room is no longer connected.
      if (!previous.voice.connected || state.voice.connected) return;
      const left = previous.voice.channelId;
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(() => {
        recoverFocus(
          () => (left === null ? null : sidebar.current?.querySelector<HTMLElement>(`[data-channel-id="${CSS.escape(left)}"]`)),
          composerBox,
          () => whereWorkGoesOn(sidebar, true),
        );
      });
    });
    return () => {
      cancelAnimationFrame(frame);
      unsubscribe();
    };
  }, [sidebar]);
}

export function SignedInLayout({ updateBanner }: { updateBanner?: ComponentChildren }) {
  const sidebar = useRef<HTMLElement>(null);
  useLandingFocus(sidebar);
  useFocusAfterVoice(sidebar);
  // Whatever took a focused control away, the focus goes on near it, or to where the work goes on.
  useEffect(() => keepFocusFromFalling((settled) => whereWorkGoesOn(sidebar, settled)), []);
  const serverOpen = useClientStore((s) => s.activeServerId !== null);
  const rightPanelOpen = useClientStore((s) => s.rightPanelOpen);
  const suspendedServer = useShellState((s) => s.suspendedServer);
  const gatewayAway = useShellState((s) => s.gatewayAway);
  const gatewayWaitMs = useShellState((s) => s.gatewayWaitMs);
  return (
    <div class="flex h-full w-full overflow-hidden bg-app" data-screen="signed-in">
      <SkipToContent place="page" />
      <Rail nav={nav} />
      <aside ref={sidebar} data-part="sidebar" aria-labelledby="sidebar-title" class="flex h-full w-[clamp(274px,17.125rem,40vw)] shrink-0 flex-col border-r border-line bg-sidebar">
        <SkipToContent place="sidebar" />
        {serverOpen ? <ServerSidebar nav={nav} /> : <HomeSidebar nav={nav} />}
        {updateBanner}
        {gatewayAway ? <ConnectionLine onRetry={() => gatewayClient.reconnectNow()} waitMs={gatewayWaitMs} /> : null}
        <VoiceDock nav={nav} />
      </aside>
      <ConversationView
        onStartDmCall={(conversationId, label, video) => void nav.startDmCall(conversationId, label, video)}
        onToggleCamera={() => void toggleCamera()}
        onOpenServer={(serverId) => void nav.openServer(serverId)}
      />
      {rightPanelOpen ? <RightPanel nav={nav} /> : null}
      <ModalHost nav={nav} />
      <NoticeCard nav={nav} />
      {suspendedServer ? <SuspendedServerDialog appeal={suspendedServer} onClose={() => patchShell({ suspendedServer: null })} /> : null}
      <CallOverlays nav={nav} />
      <DroppedLinkShield />
    </div>
  );
}

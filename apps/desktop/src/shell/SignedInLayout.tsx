// The signed-in interface: rail, sidebar with the voice dock at its foot, the conversation column,
// the right panel, and the overlays above them.

import { CallOverlays } from '../features/calls';
import { ConversationView } from '../features/conversation';
import { SuspendedServerDialog } from '../features/servers';
import { VoiceDock } from '../features/voice';
import { toggleCamera } from '../features/calls';
import { HomeSidebar, Rail, RightPanel, ServerSidebar } from '../features/sidebars';
import { useClientStore } from '../store';
import { ModalHost } from './ModalHost';
import { NoticeCard } from './NoticeCard';
import { shellNavigation } from './pageNavigation';
import { patchShell, useShellState } from './shellStore';

const nav = shellNavigation;

export function SignedInLayout() {
  const serverOpen = useClientStore((s) => s.activeServerId !== null);
  const rightPanelOpen = useClientStore((s) => s.rightPanelOpen);
  const suspendedServer = useShellState((s) => s.suspendedServer);
  return (
    <div class="flex h-full w-full overflow-hidden bg-app" data-screen="signed-in">
      <Rail nav={nav} />
      <aside data-part="sidebar" aria-labelledby="sidebar-title" class="flex h-full w-[274px] shrink-0 flex-col border-r border-line bg-sidebar">
        {serverOpen ? <ServerSidebar nav={nav} /> : <HomeSidebar nav={nav} />}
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
    </div>
  );
}

import ShieldAlert from 'lucide-react/icons/shield-alert';
import X from 'lucide-react/icons/x';
import { useCallback } from 'preact/hooks';
import type { AppealDecision, ReportAction } from '../../api/endpoints';
import { Dialog, TabPanel, Tabs } from '../../ui';
import { AppealsTab } from './AppealsTab';
import { AuditTab } from './AuditTab';
import { consoleTabs, consoleView, type ConsoleTab } from './consoleTabs';
import { MarketAdminTab } from './MarketAdminTab';
import type { BanAppealRecord, ModerationReport } from './moderationTypes';
import { OverviewTab } from './OverviewTab';
import { ReportsTab } from './ReportsTab';
import { ServersTab } from './ServersTab';
import { useModerationActions, useModerationStore } from './moderationContext';
import { useConsoleData } from './useConsoleData';
import { useMemberPanel } from './useMemberPanel';
import { UsersTab } from './UsersTab';

const TAB_BASE = 't-smooth shrink-0 whitespace-nowrap rounded-lg border px-[calc(0.75rem-1px)] py-[calc(0.375rem-1px)] text-xs font-semibold';

function tabClass(id: ConsoleTab, selected: boolean): string {
  if (!selected) return 'border-transparent text-ink-soft hover:bg-hover hover:text-ink';
  return id === 'appeals' ? 'bg-amber-500/20 text-warn ring-1 ring-amber-400/60' : 'border-transparent twilight:border-accent-text t-btn-primary';
}

/** The staff's console: admins get every tab, moderators the three shared ones. */
export function ModerationConsole({ onClose }: { onClose(): void }) {
  const moderationActions = useModerationActions();
  const role = useModerationStore((s) => s.user?.system_role);
  const view = consoleView(role);
  const data = useConsoleData(view);
  const panel = useMemberPanel();
  const { tab, slots, reload } = data;

  const onDecide = useCallback(
    async (appeal: BanAppealRecord, decision: AppealDecision) => {
      if (await moderationActions.decideAppeal(view, appeal, decision)) await reload('appeals');
    },
    [moderationActions, view, reload],
  );
  const onAct = useCallback(
    async (report: ModerationReport, action: ReportAction) => {
      if (await moderationActions.actOnReport(report, action)) await reload('reports');
    },
    [moderationActions, reload],
  );
  const onVerify = useCallback(async () => {
    const verdict = await moderationActions.verifyChain(view);
    if (verdict) data.patchSlots({ verdict });
  }, [moderationActions, view, data]);

  const body = () => {
    switch (tab) {
      case 'users':
        return <UsersTab users={slots.users} search={data.search} onSearch={data.setSearch} onReload={() => reload('users')} />;
      case 'overview':
        return <OverviewTab overview={slots.overview} />;
      case 'market':
        return <MarketAdminTab summary={slots.market} onReload={() => reload('market')} />;
      case 'servers':
        return <ServersTab servers={slots.servers} panel={panel} onReload={() => reload('servers')} />;
      case 'appeals':
        return <AppealsTab appeals={slots.appeals} onDecide={onDecide} />;
      case 'reports':
        return <ReportsTab reports={slots.reports} onAct={onAct} />;
      case 'audit':
        return <AuditTab entries={slots.audit} verdict={slots.verdict} onVerify={onVerify} />;
    }
  };

  return (
    <Dialog bare width="xl" name="moderation" title="Uygulama İçi Yönetim & Moderasyon Merkezi" onClose={onClose} cardClass="h-[88vh]">
      <header class="flex shrink-0 items-start justify-between gap-3 border-b border-line px-5 py-4">
        <div class="flex min-w-0 items-start gap-3">
          <span class="grid h-11 w-11 shrink-0 place-items-center rounded-xl bg-rose-600 text-white shadow-lg shadow-rose-900/40">
            <ShieldAlert size={22} />
          </span>
          <div class="min-w-0">
            <h2 class="font-display text-lg font-extrabold text-ink">Uygulama İçi Yönetim & Moderasyon Merkezi</h2>
            <p class="text-xs text-ink-muted">
              Kullanıcı yetkileri, sunucular, canlı duyurular ve 5651 erişim kayıtlarının denetimi tek merkezde.
            </p>
          </div>
        </div>
        <button type="button" aria-label="Kapat" onClick={onClose} class="t-smooth rounded-lg p-1.5 text-ink-soft hover:bg-hover hover:text-ink">
          <X size={18} />
        </button>
      </header>
      <Tabs
        label="Yönetim"
        idBase="moderation"
        tabs={consoleTabs(view)}
        value={tab}
        onChange={data.setTab}
        listClass="flex shrink-0 gap-1 overflow-x-auto border-b border-line px-5 py-2"
        tabClass={(id, selected) => `${TAB_BASE} ${tabClass(id, selected)}`}
      />
      <TabPanel idBase="moderation" value={tab} class="min-h-0 flex-1 overflow-y-auto px-5 py-4">
        {body()}
      </TabPanel>
    </Dialog>
  );
}

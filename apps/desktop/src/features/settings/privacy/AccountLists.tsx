import Ban from 'lucide-react/icons/ban';
import Clock from 'lucide-react/icons/clock';
import Laptop from 'lucide-react/icons/laptop';
import type { ComponentChildren } from 'preact';
import type { BlockedUserRecord, ScheduledMessageRecord, SessionRecord } from '../../../api/endpoints';
import { Button, itemName } from '../../../ui';
import { useSettingsActions } from '../settingsContext';

const TURKISH_DATE_TIME: Intl.DateTimeFormatOptions = { dateStyle: 'short', timeStyle: 'short' };

function formatDateTime(text: string): string {
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? text : date.toLocaleString('tr-TR', TURKISH_DATE_TIME);
}

function ListHeading({ icon, children }: { icon: ComponentChildren; children: ComponentChildren }) {
  return <h3 class="flex items-center gap-2 font-display text-sm font-bold text-ink">{icon}{children}</h3>;
}

function Row({ children, action }: { children: ComponentChildren; action?: ComponentChildren }) {
  return (
    <li class="flex items-center justify-between gap-3 rounded-xl border border-line bg-surface-2 px-3 py-2.5">
      <div class="min-w-0 flex-1">{children}</div>
      {action}
    </li>
  );
}

export interface AccountListsProps {
  sessions: SessionRecord[];
  scheduled: ScheduledMessageRecord[];
  blocks: BlockedUserRecord[];
  onSessions: (update: (old: SessionRecord[]) => SessionRecord[]) => void;
  onScheduled: (update: (old: ScheduledMessageRecord[]) => ScheduledMessageRecord[]) => void;
  onBlocks: (update: (old: BlockedUserRecord[]) => BlockedUserRecord[]) => void;
}

/** Sign-in sessions, scheduled messages and blocks, each row with its one action. */
export function AccountLists({ sessions, scheduled, blocks, onSessions, onScheduled, onBlocks }: AccountListsProps) {
  const { cancelScheduledMessage, revokeSession, unblockUser } = useSettingsActions();
  const endSession = async (id: string) => {
    if (await revokeSession(id)) onSessions((old) => old.filter((s) => s.id !== id));
  };
  const cancel = async (id: string) => {
    if (await cancelScheduledMessage(id)) onScheduled((old) => old.filter((m) => m.id !== id));
  };
  const unblock = async (userId: string) => {
    if (await unblockUser(userId)) onBlocks((old) => old.filter((b) => b.user_id !== userId));
  };

  return (
    <div class="flex flex-col gap-5">
      <section data-part="sessions">
        <ListHeading icon={<Laptop size={16} />}>Aktif Oturumlar ({sessions.length})</ListHeading>
        {sessions.length === 0 ? (
          <p class="mt-2 text-xs text-ink-soft">Aktif oturum bulunmuyor.</p>
        ) : (
          <ul class="mt-2 flex flex-col gap-2">
            {sessions.map((session) => (
              <Row
                key={session.id}
                action={
                  session.current ? null : (
                    <Button
                      size="sm"
                      variant="danger"
                      aria-label={itemName('Sonlandır', `${session.device_name}, ${formatDateTime(session.created_at)}`)}
                      onClick={() => endSession(session.id)}
                    >
                      Sonlandır
                    </Button>
                  )
                }
              >
                <p class="flex items-center gap-2 text-sm font-semibold text-ink">
                  {session.device_name}
                  {session.current ? <span class="rounded-full bg-live-soft px-2 py-0.5 text-[0.6875rem] font-bold text-live">Bu Cihaz</span> : null}
                </p>
                <p class="text-xs text-ink-soft">{formatDateTime(session.created_at)}</p>
              </Row>
            ))}
          </ul>
        )}
      </section>

      {scheduled.length > 0 ? (
        <section class="border-t border-line pt-4" data-part="scheduled">
          <ListHeading icon={<Clock size={16} />}>Zamanlanmış Mesajlar ({scheduled.length})</ListHeading>
          <ul class="mt-2 flex flex-col gap-2">
            {scheduled.map((message) => (
              <Row
                key={message.id}
                action={
                  <Button size="sm" variant="ghost" aria-label={itemName('İptal Et', `${formatDateTime(message.send_at)}, ${message.content}`)} onClick={() => cancel(message.id)}>
                    İptal Et
                  </Button>
                }
              >
                <p class="truncate text-sm text-ink">{message.content}</p>
                <p class="text-xs text-ink-soft">{formatDateTime(message.send_at)}</p>
              </Row>
            ))}
          </ul>
        </section>
      ) : null}

      <section class="border-t border-line pt-4" data-part="blocks">
        <ListHeading icon={<Ban size={16} className="text-danger" />}>Engellenen Kullanıcılar ({blocks.length})</ListHeading>
        {blocks.length === 0 ? (
          <p class="mt-2 text-xs text-ink-soft">Engellenmiş kullanıcı bulunmuyor.</p>
        ) : (
          <ul class="mt-2 flex flex-col gap-2">
            {blocks.map((block) => (
              <Row
                key={block.user_id}
                action={
                  <Button size="sm" variant="ghost" aria-label={itemName('Engeli Kaldır', `${block.display_name} (@${block.username})`)} onClick={() => unblock(block.user_id)}>
                    Engeli Kaldır
                  </Button>
                }
              >
                <p class="text-sm font-semibold text-ink">{block.display_name}</p>
                <p class="text-xs text-ink-soft">@{block.username}</p>
              </Row>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}

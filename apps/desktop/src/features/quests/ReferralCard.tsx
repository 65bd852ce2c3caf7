import { Button } from '../../ui';
import { useQuestActions } from './questsContext';

export function ReferralCard({ code, username }: { code: string; username: string | null }) {
  const questActions = useQuestActions();
  return (
    <section data-part="referral" class="rounded-2xl border border-fuchsia-400/30 bg-[linear-gradient(135deg,rgba(217,70,239,0.15),rgba(139,92,246,0.1),transparent)] p-4">
      <h4 class="text-sm font-bold text-ink">Davet Et – Kazan: Arkadaşını Getir, ikiniz de +250 💎 kazanın!</h4>
      <div class="mt-3 flex flex-wrap items-center gap-2">
        <code class="rounded-lg bg-surface px-3 py-2 font-mono text-sm font-bold tracking-wider text-accent-text ring-1 ring-line">{code}</code>
        <Button size="sm" variant="primary" onClick={() => questActions.copyReferralCode(code)}>
          Kodu Kopyala
        </Button>
        {username ? (
          <Button size="sm" onClick={() => questActions.copyFriendLink(username)}>
            Davet Linki Kopyala
          </Button>
        ) : null}
      </div>
    </section>
  );
}

import ExternalLink from 'lucide-react/icons/external-link';
import ShieldAlert from 'lucide-react/icons/shield-alert';
import { createPortal } from 'preact/compat';
import { Dialog, LAYERS } from '../../../ui';

export interface LinkShieldProps {
  url: string;
  host: string;
  onClose: () => void;
}

/** The warning before a link to a site outside the allowlist opens. */
export function LinkShield({ url, host, onClose }: LinkShieldProps) {
  // Rendered at the page's root: a message row's own stacking must not clip the warning.
  return createPortal(
    <Dialog title="Dış Bağlantı Güvenlik Kalkanı" onClose={onClose} layer={LAYERS.linkShield} width="md" bare name="link-shield">
      <div class="flex flex-col items-center gap-3 px-6 pb-5 pt-6 text-center">
        <span class="flex h-14 w-14 items-center justify-center rounded-2xl bg-amber-100 text-amber-800 ring-1 ring-amber-300">
          <ShieldAlert size={30} />
        </span>
        <h2 class="font-display text-lg font-bold text-warn">Dış Bağlantı Güvenlik Kalkanı</h2>
        <p class="text-sm leading-relaxed text-ink-muted">
          Tomiza dışındaki bir web sitesine gitmek üzeresin. Şifreni veya doğrulama kodunu asla tanımadığın sitelere girme!
        </p>
        <div class="w-full rounded-xl border border-line bg-surface-2 p-3 text-left font-mono text-xs">
          <div>
            Alan Adı: <b class="text-danger" data-part="shield-host">{host}</b>
          </div>
          <div class="mt-1 break-all text-ink-soft">{url}</div>
        </div>
        <div class="mt-1 flex w-full gap-2">
          <button
            type="button"
            class="t-smooth flex-1 rounded-xl border border-line bg-surface px-3 py-2.5 text-sm font-semibold text-ink hover:bg-hover"
            onClick={onClose}
          >
            Vazgeç (Güvende Kal)
          </button>
          <a
            href={url}
            target="_blank"
            rel="noopener noreferrer"
            class="t-smooth inline-flex flex-1 items-center justify-center gap-1.5 rounded-xl bg-rose-600 px-3 py-2.5 text-sm font-semibold text-white hover:bg-rose-500"
            onClick={onClose}
          >
            Siteyi Aç <ExternalLink size={15} />
          </a>
        </div>
      </div>
    </Dialog>,
    document.body,
  );
}

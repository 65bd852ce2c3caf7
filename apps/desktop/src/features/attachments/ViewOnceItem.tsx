import Eye from 'lucide-react/icons/eye';
import Flame from 'lucide-react/icons/flame';
import { useEffect, useRef, useState } from 'preact/hooks';
import type { AttachmentRecord } from '../../api/records';
import { Dialog, LAYERS } from '../../ui';
import { useAttachmentActions } from './attachmentsContext';

type Stage = { stage: 'closed' } | { stage: 'open'; url: string } | { stage: 'consumed' };

/**
 * A photo or video that may be seen once: a button, then the viewer, then the consumed chip. The
 * media is fetched outside the shared cache and its address revoked when the viewer closes, so a
 * later opening fetches again (and the service answers that it is spent) instead of showing a
 * revoked address.
 */
export function ViewOnceItem({ attachment }: { attachment: AttachmentRecord }) {
  const deps = useAttachmentActions().viewOnce;
  const [view, setView] = useState<Stage>({ stage: 'closed' });
  const opening = useRef(false);
  const isVideo = (attachment.detected_mime ?? '').startsWith('video/');

  // An item that leaves the screen while its viewer is open lets go of the address too.
  const shown = useRef<string | null>(null);
  useEffect(() => () => void (shown.current && deps.revoke(shown.current)), [deps]);

  const open = async () => {
    if (opening.current) return;
    opening.current = true;
    try {
      const url = await deps.fetchOnce(attachment.download_url);
      shown.current = url;
      setView({ stage: 'open', url });
      void deps.consume(attachment.id).catch(() => undefined);
    } catch {
      setView({ stage: 'consumed' });
    } finally {
      opening.current = false;
    }
  };

  const close = () => {
    if (shown.current) deps.revoke(shown.current);
    shown.current = null;
    setView({ stage: 'consumed' });
  };

  if (view.stage === 'consumed') {
    return (
      <span data-part="view-once-consumed" class="inline-flex items-center gap-1.5 rounded-xl bg-surface-2 px-3 py-2 text-xs italic text-ink-soft">
        <Flame size={14} />
        Bir kez görüntülendi ve kalıcı olarak imha edildi
      </span>
    );
  }
  return (
    <>
      <button
        type="button"
        data-part="view-once"
        onClick={() => void open()}
        class="t-smooth inline-flex max-w-full items-center gap-2 rounded-xl bg-rose-600 px-3 py-2 text-left text-sm font-semibold text-white hover:bg-rose-500"
      >
        <Eye size={16} className="shrink-0" />
        🔥 Bir Kez Görüntüle ({isVideo ? 'Video' : 'Fotoğraf'}) — Açmak için tıkla
      </button>
      {view.stage === 'open' ? (
        <Dialog title="Bir Kez Görüntüle" onClose={close} layer={LAYERS.viewOnce} look="viewer" backdropClass="bg-black/90 backdrop-blur-sm" portal name="view-once-viewer">
          {/* A click anywhere on the viewer closes it, the media included. */}
          <div data-part="view-once-viewer" class="flex flex-col items-center gap-4" onClick={close}>
            <span class="rounded-full bg-rose-600 px-4 py-1.5 text-xs font-bold text-white">
              🔥 Bir Kez Görüntüle Modu — Kapatıldığında dosya imha edilir
            </span>
            {isVideo ? (
              <video src={view.url} autoPlay controls class="max-h-[80vh] rounded-xl" />
            ) : (
              <img src={view.url} alt="Bir Kez Görüntüle" draggable={false} class="max-h-[80vh] max-w-[88vw] select-none rounded-xl" />
            )}
          </div>
        </Dialog>
      ) : null}
    </>
  );
}

import { useEffect, useState } from 'preact/hooks';
import { LinkShield } from './LinkShield';
import { linkClickDecision } from './linkPreview';

/** The first address of a dropped "text/uri-list" (its lines that begin with "#" are comments). */
function firstDroppedAddress(uriList: string): string | null {
  const line = uriList
    .split(/\r?\n/)
    .map((entry) => entry.trim())
    .find((entry) => entry !== '' && !entry.startsWith('#'));
  return line ?? null;
}

function carriesLinkOnly(event: DragEvent): boolean {
  const types = Array.from(event.dataTransfer?.types ?? []);
  return types.includes('text/uri-list') && !types.includes('Files');
}

/**
 * A web link dropped anywhere on the window shows the link warning, whatever its host: a drop is
 * not a click on the link, and the window itself never goes to a dropped address. Files keep going
 * where they are dropped (the conversation takes them as attachments).
 */
export function DroppedLinkShield() {
  const [pending, setPending] = useState<{ url: string; host: string } | null>(null);
  useEffect(() => {
    const onDragOver = (event: DragEvent) => {
      if (carriesLinkOnly(event)) event.preventDefault();
    };
    const onDrop = (event: DragEvent) => {
      if (!carriesLinkOnly(event)) return;
      event.preventDefault();
      const url = firstDroppedAddress(event.dataTransfer?.getData('text/uri-list') ?? '');
      if (!url || !/^https?:\/\//i.test(url)) return;
      const decision = linkClickDecision(url);
      if (decision.kind === 'ignore') return;
      setPending({ url, host: decision.kind === 'shield' ? decision.host : new URL(url).hostname });
    };
    window.addEventListener('dragover', onDragOver);
    window.addEventListener('drop', onDrop);
    return () => {
      window.removeEventListener('dragover', onDragOver);
      window.removeEventListener('drop', onDrop);
    };
  }, []);
  return pending ? <LinkShield url={pending.url} host={pending.host} onClose={() => setPending(null)} /> : null;
}

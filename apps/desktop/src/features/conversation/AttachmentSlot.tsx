import FileText from 'lucide-react/icons/file-text';
import type { AttachmentRecord } from '../../api/records';
import { formatFileSize } from '../../lib/display';

/** A plain chip naming an attachment, shown where the media view is not available. */
export function AttachmentSlot({ attachment }: { attachment: AttachmentRecord; dataSaver: boolean }) {
  return (
    <div data-part="attachment" class="inline-flex max-w-xs items-center gap-2 rounded-xl border border-line bg-surface-2 px-3 py-2 text-ink">
      <FileText size={18} class="shrink-0 text-accent" />
      <span class="min-w-0">
        <span class="block truncate text-xs font-semibold">{attachment.original_filename}</span>
        <span class="font-mono text-[10px] text-ink-soft">{formatFileSize(attachment.size_bytes)}</span>
      </span>
    </div>
  );
}

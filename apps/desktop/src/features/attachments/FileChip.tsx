import Download from 'lucide-react/icons/download';
import FileText from 'lucide-react/icons/file-text';
import type { AttachmentRecord } from '../../api/records';
import { formatFileSize } from '../../lib/display';
import { useAttachmentActions } from './attachmentsContext';

/** Any other file, or media still loading or failed: a chip that downloads it on a click. */
export function FileChip({ attachment }: { attachment: AttachmentRecord }) {
  const { downloadMedia } = useAttachmentActions();
  const download = () => downloadMedia(attachment.download_url, attachment.original_filename);
  return (
    <button
      type="button"
      data-part="file-chip"
      onClick={download}
      class="t-smooth flex max-w-xs items-center gap-3 rounded-xl border border-line bg-surface-2 px-3 py-2 text-left hover:border-line-strong"
    >
      <FileText size={20} className="shrink-0 text-accent-text" />
      <span class="min-w-0 flex-1">
        <span class="block truncate text-sm font-semibold text-ink">{attachment.original_filename}</span>
        <span class="font-mono-tech block text-[0.625rem] text-ink-soft">{formatFileSize(attachment.size_bytes)}</span>
      </span>
      <Download size={16} className="shrink-0 text-ink-soft" />
    </button>
  );
}

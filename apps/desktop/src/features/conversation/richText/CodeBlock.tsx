import Check from 'lucide-react/icons/check';
import Copy from 'lucide-react/icons/copy';
import { useEffect, useRef, useState } from 'preact/hooks';
import { copyText } from '../../../lib/copyText';
import { codeBlockParts } from './richTextParse';

/** How long "Kopyalandı" stays after a copy. */
export const COPIED_MS = 1_600;

export function CodeBlock({ raw }: { raw: string }) {
  const { label, body } = codeBlockParts(raw);
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (timer.current) clearTimeout(timer.current);
  }, []);

  const copy = async () => {
    // Only a copy the clipboard took says so; the first copy's reset stands, a second one does not prolong it.
    if (!(await copyText(body))) return;
    setCopied(true);
    if (timer.current) return;
    timer.current = setTimeout(() => {
      timer.current = null;
      setCopied(false);
    }, COPIED_MS);
  };

  return (
    <div class="my-1 overflow-hidden rounded-xl border border-slate-700 bg-slate-950 text-left" data-part="code-block">
      <div class="flex items-center justify-between gap-2 border-b border-slate-700 bg-slate-900 px-3 py-1.5">
        <span class="font-mono text-[0.65625rem] font-semibold tracking-wide text-slate-400">{label}</span>
        <button
          type="button"
          class="t-smooth inline-flex items-center gap-1 rounded-md px-1.5 py-0.5 text-[0.6875rem] font-semibold text-slate-300 hover:bg-slate-800 hover:text-white"
          onClick={() => void copy()}
        >
          {copied ? <Check size={12} className="text-emerald-400" /> : <Copy size={12} />}
          <span class={copied ? 'text-emerald-400' : ''}>{copied ? 'Kopyalandı' : 'Kopyala'}</span>
        </button>
      </div>
      <pre class="overflow-x-auto px-3 py-2.5 font-mono text-[0.75rem] leading-relaxed text-sky-200 whitespace-pre">
        <code>{body}</code>
      </pre>
    </div>
  );
}

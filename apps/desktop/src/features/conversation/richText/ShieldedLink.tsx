import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import { linkClickDecision } from './linkPreview';
import { LinkShield } from './LinkShield';

export interface ShieldedLinkProps {
  href: string;
  class?: string;
  children?: ComponentChildren;
}

/**
 * An outside link that opens in a new window without opener or referrer; a host outside the
 * allowlist shows the shield first, and a link that does not parse opens nothing.
 */
export function ShieldedLink({ href, class: className, children }: ShieldedLinkProps) {
  const [pending, setPending] = useState<{ url: string; host: string } | null>(null);
  const onClick = (event: MouseEvent) => {
    const decision = linkClickDecision(href);
    if (decision.kind === 'open') return;
    event.preventDefault();
    if (decision.kind === 'shield') setPending({ url: href, host: decision.host });
  };
  return (
    <>
      <a href={href} target="_blank" rel="noopener noreferrer" class={className} onClick={onClick}>
        {children ?? href}
      </a>
      {pending ? <LinkShield url={pending.url} host={pending.host} onClose={() => setPending(null)} /> : null}
    </>
  );
}

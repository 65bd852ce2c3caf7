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
 * allowlist shows the shield first, and a link that does not parse opens nothing. Every way of
 * opening it goes through that check: a click (Enter on the focused link is one) and a middle
 * click alike.
 */
export function ShieldedLink({ href, class: className, children }: ShieldedLinkProps) {
  const [pending, setPending] = useState<{ url: string; host: string } | null>(null);
  const onOpen = (event: MouseEvent) => {
    const decision = linkClickDecision(href);
    if (decision.kind === 'open') return;
    event.preventDefault();
    if (decision.kind === 'shield') setPending({ url: href, host: decision.host });
  };
  // A middle click opens the link by itself (in a new window, past any click handler); other
  // buttons open nothing.
  const onAuxClick = (event: MouseEvent) => {
    if (event.button === 1) onOpen(event);
  };
  return (
    <>
      <a href={href} target="_blank" rel="noopener noreferrer" class={className} onClick={onOpen} onAuxClick={onAuxClick}>
        {children ?? href}
      </a>
      {pending ? <LinkShield url={pending.url} host={pending.host} onClose={() => setPending(null)} /> : null}
    </>
  );
}

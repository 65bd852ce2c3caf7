// "İçeriğe geç": a link that shows when the keyboard reaches it and takes the focus past the rail
// and the sidebar to the open conversation, where its messages (the list's one stop), else its
// composer, else its title are. One stands first in the page and one first in the sidebar.

import { focusFirst } from '../ui';

const inConversation = (selector: string) => () => document.querySelector<HTMLElement>(`[data-part="conversation"] ${selector}`);

/** Where the content starts, in the order it is looked for. */
export const CONTENT_STOPS = [
  inConversation('[data-part="message-list"] > [tabindex="0"]'),
  inConversation('[data-part="composer-input"]'),
  inConversation('[data-part="conversation-header"] button'),
];

/** Shown while focused: over the window's corner first in the page, in the sidebar's flow there. */
const PLACES = {
  page: 'focus:fixed focus:left-2 focus:top-2 focus:z-[60]',
  sidebar: 'focus:m-2 focus:block',
};

export function SkipToContent({ place }: { place: keyof typeof PLACES }) {
  return (
    <a
      href="#"
      data-part={`skip-link-${place}`}
      class={`sr-only text-sm font-semibold text-accent-text focus:not-sr-only focus:rounded-lg focus:border focus:border-accent focus:bg-surface focus:px-3 focus:py-2 focus:shadow-lg ${PLACES[place]}`}
      onClick={(event) => {
        event.preventDefault();
        focusFirst(CONTENT_STOPS);
      }}
    >
      İçeriğe geç
    </a>
  );
}

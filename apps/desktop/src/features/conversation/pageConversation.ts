// The conversation's actions wired to the page's single instances.

import { serviceEndpoints } from '../../api/endpoints';
import { copyText } from '../../lib/copyText';
import { clientStore } from '../../store';
import { createConversationActions } from './conversationActions';

export const conversationActions = createConversationActions({ api: serviceEndpoints, store: clientStore, copy: copyText });

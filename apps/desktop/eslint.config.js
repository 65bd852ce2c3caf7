import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import { builtinRules } from 'eslint/use-at-your-own-risk';

// The import rule once more under names of their own, so that they add to the rules configured
// under the plugins' own names for the same files instead of replacing them.
const pageOnly = {
  rules: { singletons: tseslint.plugin.rules['no-restricted-imports'], wiring: tseslint.plugin.rules['no-restricted-imports'] },
};

export default tseslint.config(
  // Of the host's files, only the bridge's page scripts are linted.
  { ignores: ['dist/**', 'node_modules/**', 'native/**/*.*', '!native/src/bridge/page/*.js'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    plugins: { 'react-hooks': reactHooks },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
    },
  },
  // Services stay below the interface: they never reach into the store, the features or the shell.
  // Their tests may follow events from the socket to the screen. The gateway's dispatch hands its
  // handlers the store's state, so it alone may name the store; the shell assembles its table.
  {
    files: ['src/{api,gateway,native,media,updates}/**/*.{ts,tsx}'],
    ignores: ['src/**/*.test.{ts,tsx}', 'src/gateway/dispatch.ts'],
    rules: {
      'no-restricted-imports': [
        'error',
        { patterns: [{ regex: '(^|/)(store|features|shell)(/|$)', message: 'Services never import the store, features or the shell.' }] },
      ],
    },
  },
  {
    files: ['src/gateway/dispatch.ts'],
    rules: {
      'no-restricted-imports': [
        'error',
        { patterns: [{ regex: '(^|/)(features|shell)(/|$)', message: 'The dispatch knows no feature; the shell assembles its table.' }] },
      ],
    },
  },
  // A failure becomes words in one place: failureText (or the store's showFailure), never inline, and
  // an error toast of those words is showFailure.
  {
    files: ['src/**/*.{ts,tsx}'],
    ignores: ['src/api/apiError.ts'],
    rules: {
      'no-restricted-syntax': [
        'error',
        {
          selector: "ConditionalExpression[test.callee.name='isApiError'], ConditionalExpression[test.left.callee.name='isApiError']",
          message: 'Turn a failure into words with failureText(error, fallback) from api/apiError.',
        },
        {
          selector:
            "CallExpression[arguments.0.value='error'][arguments.1.callee.name='failureText'], CallExpression[arguments.0.value='error'][arguments.1.callee.property.name='failureText']",
          message: "Show a failed action with the store's showFailure(error, fallback).",
        },
        {
          selector: "ImportDeclaration[source.value=/^react(-dom)?(\\/|$)/]",
          message: "Hooks come from 'preact/hooks' and components from 'preact', not through the react alias.",
        },
      ],
    },
  },
  // Dialogs and overlays are drawn by ui/Dialog (focus trap, Escape for the topmost one, backdrop, the
  // page's overlay layer), never built by hand on an element elsewhere. The core rule is registered
  // under a name of its own so that it adds to the other syntax rules instead of replacing them.
  {
    files: ['src/**/*.tsx'],
    ignores: ['src/ui/**'],
    plugins: { dialogs: { rules: { 'no-hand-built': builtinRules.get('no-restricted-syntax') } } },
    rules: {
      'dialogs/no-hand-built': [
        'error',
        {
          selector: "JSXOpeningElement[name.name=/^[a-z]/] > JSXAttribute[name.name='role'][value.value=/^(alert)?dialog$/]",
          message: 'Draw dialogs and overlays through Dialog from ui/.',
        },
        {
          selector: "JSXOpeningElement[name.name=/^[a-z]/] > JSXAttribute[name.name='aria-modal']",
          message: 'Draw dialogs and overlays through Dialog from ui/.',
        },
      ],
    },
  },
  // A required field reads valid until a submit or a check fails on it (useFieldValidity from ui/,
  // which TextInput applies): the desktop's older engine reads an empty one as invalid at once.
  {
    files: ['src/**/*.tsx'],
    ignores: ['src/ui/**', 'src/**/*.test.tsx'],
    plugins: { fields: { rules: { validity: builtinRules.get('no-restricted-syntax') } } },
    rules: {
      'fields/validity': [
        'error',
        {
          selector:
            "JSXOpeningElement[name.name=/^(input|textarea|select)$/]:has(> JSXAttribute[name.name='required']):not(:has(> JSXSpreadAttribute)):not(:has(> JSXAttribute[name.name='aria-invalid']))",
          message: 'Give a raw required field the state of useFieldValidity() from ui/, or use TextInput.',
        },
      ],
    },
  },
  // Components reach the service only through their area's actions; types of its records are fine.
  {
    files: ['src/{features,shell}/**/*.tsx'],
    ignores: ['src/**/*.test.tsx'],
    rules: {
      '@typescript-eslint/no-restricted-imports': [
        'error',
        { patterns: [{ regex: '(^|/)api/', allowTypeImports: true, message: "Components call their area's actions, never the service client." }] },
      ],
    },
  },
  // An area's other modules reach the service through the actions its page wiring hands them: only
  // page*.ts imports the client or the endpoints instance. Pure helpers of api/ (failure words,
  // message bodies, record types) are fine anywhere.
  {
    files: ['src/features/**/*.ts'],
    ignores: ['src/**/*.test.ts', 'src/features/**/page*.ts'],
    rules: {
      '@typescript-eslint/no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              regex: '(^|/)api/client$',
              allowTypeImports: true,
              allowImportNames: ['LOCAL_API_BASE', 'REFRESH_PATH', 'STORAGE_KEYS', 'MAX_SAVED_ACCOUNTS', 'STATIC_SITE_BASE', 'ApiError', 'isApiError'],
              message: 'Only page*.ts imports the service client; take it as a dependency of the actions.',
            },
            { regex: '(^|/)api/endpoints$', importNames: ['serviceEndpoints'], message: 'Only page*.ts imports serviceEndpoints; take `api` as a dependency of the actions.' },
          ],
        },
      ],
    },
  },
  // Likewise the page's other single instances: the gateway connection and its listeners, the tones,
  // the media room and the desktop host. Their types are fine anywhere.
  {
    files: ['src/features/**/*.{ts,tsx}'],
    ignores: ['src/**/*.test.{ts,tsx}', 'src/features/**/page*.ts'],
    plugins: { 'page-only': pageOnly },
    rules: {
      'page-only/singletons': [
        'error',
        {
          patterns: [
            {
              regex: '(^|/)gateway(/index)?$',
              importNames: ['gatewayClient', 'gatewaySubscriptions'],
              message: "Only page*.ts imports the page's gateway; reach it through the area's actions.",
            },
            { regex: '(^|/)media/ToneSynth$', importNames: ['toneSynth'], message: "Only page*.ts imports toneSynth; reach the tones through the area's actions." },
            {
              regex: '(^|/)media/MediaRoomEngine$',
              importNames: ['mediaRoomEngine'],
              message: "Only page*.ts imports mediaRoomEngine; reach the room through the area's actions.",
            },
            { regex: '(^|/)native/NativeBridge$', allowTypeImports: true, message: "Only page*.ts talks to the desktop host; reach it through the area's actions." },
          ],
        },
      ],
    },
  },
  // An area's page wiring is reached through its context (which takes it as the default) or, from
  // another area, through its index; components and hooks never import it themselves.
  {
    files: ['src/features/**/*.{ts,tsx}'],
    ignores: ['src/**/*.test.{ts,tsx}', 'src/features/**/page*.ts', 'src/features/**/*Context.ts', 'src/features/**/index.ts'],
    plugins: { 'page-only': pageOnly },
    rules: {
      'page-only/wiring': [
        'error',
        { patterns: [{ regex: '^\\./page[A-Z]', allowTypeImports: true, message: "Reach the area's actions through its context (use<Area>Actions), not its page wiring." }] },
      ],
    },
  },
  // Components and hooks reach the store through their area's context (the store its actions carry),
  // never the page's global store, so a test's own store is the whole truth. The page wiring names it.
  {
    files: ['src/features/**/*.{ts,tsx}'],
    ignores: ['src/**/*.test.{ts,tsx}', 'src/features/**/page*.ts'],
    plugins: { layers: { rules: { 'no-global-store': builtinRules.get('no-restricted-imports') } } },
    rules: {
      'layers/no-global-store': [
        'error',
        {
          patterns: [
            {
              regex: '(^|/)store$',
              importNames: ['clientStore', 'useClientStore'],
              message: "Reach the store through the area's context (use<Area>Store, use<Area>Actions().store); page*.ts wires the global one.",
            },
          ],
        },
      ],
    },
  },
  // The ui kit knows nothing of the domain: nothing outside its own folder.
  {
    files: ['src/ui/**/*.{ts,tsx}'],
    rules: {
      'no-restricted-imports': ['error', { patterns: [{ regex: '^\\.\\.(/|$)', message: 'ui/ imports nothing of the domain.' }] }],
    },
  },
  // Its tests may render through the shared test renderer, which knows nothing of the domain either.
  {
    files: ['src/ui/**/*.test.{ts,tsx}'],
    rules: {
      'no-restricted-imports': ['error', { patterns: [{ regex: '^\\.\\.(/(?!testing/render$)|$)', message: 'ui/ imports nothing of the domain.' }] }],
    },
  },
  // A feature reaches another only through that feature's index.ts. A file n folders deep inside its
  // feature leaves it with n + 1 "../"; below that, it is inside its own feature and may go anywhere.
  ...[0, 1, 2, 3].map((depth) => ({
    files: [`src/features/*/${'*/'.repeat(depth)}*.{ts,tsx}`],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              regex: `^(\\.\\./){${depth + 1}}[^./][^/]*/.+`,
              message: "Import another feature through its index.ts ('../<feature>').",
            },
            {
              regex: `^(\\.\\./){${depth + 2}}shell(/|$)`,
              message: 'Features never import the shell; the contracts they share with it live in store/.',
            },
          ],
        },
      ],
    },
  })),
  {
    files: ['tests/**/*.{js,mjs,ts}', '*.config.{js,ts}'],
    languageOptions: { globals: { process: 'readonly', console: 'readonly', setTimeout: 'readonly', clearTimeout: 'readonly', URL: 'readonly', Buffer: 'readonly', fetch: 'readonly' } },
  },
  // The bridge's page scripts run as classic scripts in the host's web view, the relay half after
  // the web channel library.
  {
    files: ['native/src/bridge/page/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { window: 'readonly', CustomEvent: 'readonly', EventTarget: 'readonly', QWebChannel: 'readonly', qt: 'readonly' },
    },
  },
);

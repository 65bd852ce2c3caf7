// The referral card's copies: a success only when the clipboard took the text; otherwise an error
// that still shows the text, so it can be copied by hand.

import { questServices } from './questServices';

export async function copyReferralCode(code: string): Promise<void> {
  if (await questServices.copyText(code)) {
    questServices.showToast('success', 'Kişisel davet kodun panoya kopyalandı!');
  } else {
    questServices.showToast('error', `Kod panoya kopyalanamadı. Elle kopyala: ${code}`);
  }
}

export async function copyFriendLink(username: string): Promise<void> {
  const link = questServices.friendLink(username);
  if (await questServices.copyText(link)) {
    questServices.showToast('success', 'Paylaşılabilir Arkadaş Davet Linki kopyalandı! (Uygulama yüklü değilse indirme sayfasına yönlendirir)');
  } else {
    questServices.showToast('error', `Bağlantı panoya kopyalanamadı. Elle kopyala: ${link}`);
  }
}

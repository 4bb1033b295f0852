<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>A4InvoiceJob</name>
    <message>
        <source>COULD NOT SHARE THE INVOICE</source>
        <translation>تعذرت مشاركة الفاتورة</translation>
    </message>
    <message>
        <source>COULD NOT PRINT THE INVOICE</source>
        <translation>تعذرت طباعة الفاتورة</translation>
    </message>
    <message>
        <source>THE PRINT SERVICE DID NOT ANSWER: THE INVOICE WAS NOT PRINTED</source>
        <translation>لم تستجب خدمة الطباعة: لم تطبع الفاتورة</translation>
    </message>
    <message>
        <source>THE PRINT SERVICE DID NOT ANSWER: THE INVOICE MAY STILL PRINT</source>
        <translation>لم تستجب خدمة الطباعة: قد تطبع الفاتورة لاحقا</translation>
    </message>
</context>
<context>
    <name>A4PrinterListDialog</name>
    <message>
        <source>PRINT RECEIPT</source>
        <translation>اطبع الايصال</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>AboutScreen</name>
    <message>
        <source>Simplified Billing App</source>
        <translation>تطبيق فوترة مبسط</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>إصدار</translation>
    </message>
    <message>
        <source>Made by Kestrune Enterprises</source>
        <translation>صنع بواسطة كسترون للمؤسسات</translation>
    </message>
</context>
<context>
    <name>AddCategory</name>
    <message>
        <source>Add category</source>
        <translation>إضافة فئة</translation>
    </message>
    <message>
        <source>Please enter category details</source>
        <translation>الرجاء إدخال تفاصيل الفئة</translation>
    </message>
    <message>
        <source>ADD CATEGORY</source>
        <translation>إضافة فئة</translation>
    </message>
    <message>
        <source>CATEGORY CODE IS EXIST</source>
        <translation>كود الفئة موجود</translation>
    </message>
    <message>
        <source>NEW CATEGORY ADDED</source>
        <translation>تمت إضافة فئة جديدة</translation>
    </message>
</context>
<context>
    <name>AddCustomer</name>
    <message>
        <source>Add customer</source>
        <translation>إضافة الزبون</translation>
    </message>
    <message>
        <source>Enter customer details to add new one</source>
        <translation>أدخل تفاصيل العميل لإضافة واحدة جديدة</translation>
    </message>
    <message>
        <source>ADD CUSTOMER</source>
        <translation>أضف العميل</translation>
    </message>
</context>
<context>
    <name>AddProduct</name>
    <message>
        <source>Add products</source>
        <translation>أضف منتجات</translation>
    </message>
    <message>
        <source>Enter product square image and details to add new one</source>
        <translation>أدخل صورة المنتج والتفاصيل لإضافة صورة جديدة</translation>
    </message>
    <message>
        <source>ADD PRODUCT</source>
        <translation>أضف منتج</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>التصنيفات</translation>
    </message>
    <message>
        <source>NEW PRODUCT ADDED</source>
        <translation>تمت إضافة منتج جديد</translation>
    </message>
</context>
<context>
    <name>AddSupplier</name>
    <message>
        <source>Add supplier</source>
        <translation>إضافة مورد</translation>
    </message>
    <message>
        <source>Enter supplier details to add new one</source>
        <translation>أدخل تفاصيل المورد لإضافة واحد جديد</translation>
    </message>
    <message>
        <source>ADD SUPPLIER</source>
        <translation>إضافة مورد</translation>
    </message>
</context>
<context>
    <name>AddUser</name>
    <message>
        <source>Add user</source>
        <translation>إضافة مستخدم</translation>
    </message>
    <message>
        <source>Enter the details to add a new user</source>
        <translation>أدخل التفاصيل لإضافة مستخدم جديد</translation>
    </message>
    <message>
        <source>ADD USER</source>
        <translation>إضافة مستخدم</translation>
    </message>
</context>
<context>
    <name>AppBar</name>
    <message>
        <source>Tindrel</source>
        <translation>التندرل</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
</context>
<context>
    <name>Basket</name>
    <message>
        <source>Enter valid number</source>
        <translation>أدخل رقمًا صالحًا</translation>
    </message>
    <message>
        <source>Enter a valid name</source>
        <translation>أدخل اسمًا صالحًا</translation>
    </message>
</context>
<context>
    <name>BasketRow</name>
    <message>
        <source>Code</source>
        <translation>الشفرة</translation>
    </message>
    <message>
        <source>Edit quantity</source>
        <translation>تحرير الكمية</translation>
    </message>
    <message>
        <source>Remove item</source>
        <translation>إزالة العنصر</translation>
    </message>
</context>
<context>
    <name>BasketScreen</name>
    <message>
        <source>Add new product</source>
        <translation>Add new product</translation>
    </message>
    <message>
        <source>Clear basket</source>
        <translation>سلة نظيفة</translation>
    </message>
    <message>
        <source>Contact number</source>
        <translation>رقم الاتصال</translation>
    </message>
    <message>
        <source>Tax number</source>
        <translation>الرقم ضريبة</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>مسح</translation>
    </message>
</context>
<context>
    <name>BasketScreenParts</name>
    <message>
        <source>SCAN BARCODE</source>
        <translation>مسح الباركود</translation>
    </message>
    <message>
        <source>Select items</source>
        <translation>اختر العناصر</translation>
    </message>
    <message>
        <source>REMOVE ITEM</source>
        <translation>إزالة بند</translation>
    </message>
    <message>
        <source>Do you really want to remove this item from basket?</source>
        <translation>هل تريد حقًا إزالة هذا العنصر من السلة؟</translation>
    </message>
    <message>
        <source>Clear basket</source>
        <translation>سلة نظيفة</translation>
    </message>
    <message>
        <source>Do you really want to clear all items from basket?</source>
        <translation>هل تريد حقًا مسح كافة العناصر من السلة؟</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>مسح</translation>
    </message>
</context>
<context>
    <name>BusinessSettings</name>
    <message>
        <source>Something went wrong with the file system</source>
        <translation>حدث خطأ في نظام الملفات</translation>
    </message>
    <message>
        <source>Business Settings</source>
        <translation>إعدادات العمل</translation>
    </message>
    <message>
        <source>Enter your business details.</source>
        <translation>أدخل تفاصيل عملك.</translation>
    </message>
    <message>
        <source>Business name</source>
        <translation>الاسم التجاري</translation>
    </message>
    <message>
        <source>Business type / Service type</source>
        <translation>نوع العمل / نوع الخدمة</translation>
    </message>
    <message>
        <source>Business address</source>
        <translation>عنوان العمل</translation>
    </message>
    <message>
        <source>Contact number</source>
        <translation>رقم الاتصال</translation>
    </message>
    <message>
        <source>Business email</source>
        <translation>بريد العمل</translation>
    </message>
    <message>
        <source>Business website</source>
        <translation>موقع الأعمال التجارية</translation>
    </message>
    <message>
        <source>Country code</source>
        <translation>رقم البلد</translation>
    </message>
    <message>
        <source>Tax number</source>
        <translation>الرقم ضريبة</translation>
    </message>
    <message>
        <source>CR Number</source>
        <translation>رقم السجل التجاري</translation>
    </message>
    <message>
        <source>Common tax rate</source>
        <translation>معدل الضريبة المشترك</translation>
    </message>
    <message>
        <source>Reset tax rate of all products</source>
        <translation>إعادة تعيين معدل الضريبة لجميع المنتجات</translation>
    </message>
    <message>
        <source>Invoice Settings</source>
        <translation>إعدادات الفاتورة</translation>
    </message>
    <message>
        <source>Invoice#</source>
        <translation>رقم الفاتورة</translation>
    </message>
    <message>
        <source>Long press to reset</source>
        <translation>اضغط لفترة طويلة لإعادة التعيين</translation>
    </message>
    <message>
        <source>Token# (Tick to turn on)</source>
        <translation>رمز# (ضع علامة للتشغيل)</translation>
    </message>
    <message>
        <source>Footer text 1</source>
        <translation>نص التذييل 1</translation>
    </message>
    <message>
        <source>Footer text 2</source>
        <translation>نص التذييل 2</translation>
    </message>
    <message>
        <source>CATEGORISED KOT PRINTING: Categorises the ordered items and prints separate KOTs for preparation in the kitchen</source>
        <translation>طباعة KOT المصنفة: يصنف العناصر المطلوبة ويطبع KOTs منفصلة للتحضير في المطبخ</translation>
    </message>
    <message>
        <source>SMART CHECKOUT: Easy checkout process without selecting Tax Inclusive or Tax Exclusive and no Discount option</source>
        <translation>الدفع الذكي والطباعة التلقائية: عملية دفع سهلة بدون تحديد خيار شامل أو شامل ضريبي وبدون خصم</translation>
    </message>
    <message>
        <source>AUTO BILL PRINT: Automatically print the invoice without prompting the print dialog box</source>
        <translation>طباعة الفاتورة تلقائيًا: طباعة الفاتورة تلقائيًا دون المطالبة بمربع حوار الطباعة</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>CHANGES HAVE BEEN UPDATED</source>
        <translation>تم تحديث التغييرات</translation>
    </message>
    <message>
        <source>Click to reset</source>
        <translation>انقر لإعادة التعيين</translation>
    </message>
    <message>
        <source>RESET TAX RATE</source>
        <translation>إعادة تعيين معدل الضريبة</translation>
    </message>
    <message>
        <source>Are you sure you want to reset the tax on all inventory products?</source>
        <translation>هل أنت متأكد من أنك تريد إعادة ضبط الضريبة على منتجات المخزون بالكامل؟</translation>
    </message>
    <message>
        <source>Select header logo (JPG 420 x 120 px)</source>
        <translation>Select header logo (JPG 420 x 120 px)</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.webp *.bmp *.gif)</source>
        <translation>Images (*.png *.jpg *.jpeg *.webp *.bmp *.gif)</translation>
    </message>
    <message>
        <source>Receipt print copies</source>
        <translation>Receipt print copies</translation>
    </message>
    <message>
        <source>KOT- FOR RESTAURANTS</source>
        <translation>KOT- FOR RESTAURANTS</translation>
    </message>
    <message>
        <source>KOT Copies</source>
        <translation>KOT Copies</translation>
    </message>
    <message>
        <source>  SELECT KOT PRINTER</source>
        <translation>  SELECT KOT PRINTER</translation>
    </message>
    <message>
        <source>Header logo (JPG 420 x 120 px)</source>
        <translation>Header logo (JPG 420 x 120 px)</translation>
    </message>
</context>
<context>
    <name>BusinessSettingsData</name>
    <message>
        <source>Please enter your business name</source>
        <translation>الرجاء إدخال اسم عملك.</translation>
    </message>
    <message>
        <source>Enter business type</source>
        <translation>أدخل نوع العمل</translation>
    </message>
    <message>
        <source>Please enter business address</source>
        <translation>الرجاء إدخال عنوان العمل.</translation>
    </message>
    <message>
        <source>Enter a valid mobile number</source>
        <translation>أدخل رقم هاتف محمول صالح</translation>
    </message>
    <message>
        <source>Business email</source>
        <translation>بريد العمل</translation>
    </message>
    <message>
        <source>Enter your country code</source>
        <translation>أدخل رمز بلدك</translation>
    </message>
    <message>
        <source>Enter starting invoice number</source>
        <translation>أدخل رقم فاتورة البداية</translation>
    </message>
    <message>
        <source>Minimum value should be 1 or above</source>
        <translation>Minimum value should be 1 or above</translation>
    </message>
    <message>
        <source>Please select KOT Printer</source>
        <translation>Please select KOT Printer</translation>
    </message>
</context>
<context>
    <name>CartScreen</name>
    <message>
        <source>Enter customer details</source>
        <translation>أدخل تفاصيل العميل</translation>
    </message>
    <message>
        <source>Select customer / Mobile</source>
        <translation>حدد رقم العميل / الهاتف المحمول</translation>
    </message>
    <message>
        <source>CHECKOUT</source>
        <translation>الدفع</translation>
    </message>
    <message>
        <source>INVALID BARCODE</source>
        <translation>الباركود غير صالح</translation>
    </message>
    <message>
        <source>CAN&apos;T FIND THIS ITEM</source>
        <translation>لا يمكن العثور على هذا البند</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>سعر</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>فئة</translation>
    </message>
    <message>
        <source>Stock</source>
        <translation>متوفرة</translation>
    </message>
    <message>
        <source>Add a new customer</source>
        <translation>إضافة عميل جديد</translation>
    </message>
    <message>
        <source>Show products</source>
        <translation>عرض المنتجات</translation>
    </message>
    <message>
        <source>Change the sale date</source>
        <translation>تغيير تاريخ البيع</translation>
    </message>
    <message>
        <source>Press and hold to hold this basket</source>
        <translation>اضغط مع الاستمرار لتعليق هذه السلة</translation>
    </message>
</context>
<context>
    <name>CategoryForm</name>
    <message>
        <source>Category code</source>
        <translation>كود الفئة</translation>
    </message>
    <message>
        <source>Category name</source>
        <translation>اسم التصنيف</translation>
    </message>
    <message>
        <source>Please enter at least 1 digit</source>
        <translation>الرجاء إدخال رقم واحد على الأقل</translation>
    </message>
    <message>
        <source>CATEGORIES COULD NOT BE SAVED</source>
        <translation>تعذر حفظ الفئات</translation>
    </message>
</context>
<context>
    <name>CategoryScreen</name>
    <message>
        <source>Add category</source>
        <translation>إضافة فئة</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>التصنيفات</translation>
    </message>
    <message>
        <source>Search product</source>
        <translation>البحث عن المنتج</translation>
    </message>
    <message>
        <source>SL#</source>
        <translation>رقم الأمر</translation>
    </message>
</context>
<context>
    <name>CategoryTableModel</name>
    <message>
        <source>CODE </source>
        <translation>رمز الفئة</translation>
    </message>
    <message>
        <source>CATEGORY </source>
        <translation>فئة</translation>
    </message>
</context>
<context>
    <name>ChangePriceDialog</name>
    <message>
        <source>CHANGE PRICE</source>
        <translation>تغيير السعر</translation>
    </message>
    <message>
        <source>Enter an amount</source>
        <translation>أدخل مبلغًا</translation>
    </message>
</context>
<context>
    <name>CheckoutDialog</name>
    <message>
        <source>CHECKOUT SALE</source>
        <translation>الخروج للبيع</translation>
    </message>
    <message>
        <source>Tax incl price</source>
        <translation>السعر شامل الضريبة</translation>
    </message>
    <message>
        <source>Tax excl price</source>
        <translation>السعر بدون ضريبة</translation>
    </message>
    <message>
        <source>Disc. Rate%</source>
        <translation>معدل الخصم%</translation>
    </message>
    <message>
        <source>Disc. Amount</source>
        <translation>مقدار الخصم</translation>
    </message>
    <message>
        <source>Paid Amount</source>
        <translation>المبلغ المدفوع</translation>
    </message>
    <message>
        <source>Tax Inclusive</source>
        <translation>شامل الضريبة</translation>
    </message>
    <message>
        <source>CHECKOUT</source>
        <translation>الدفع</translation>
    </message>
    <message>
        <source>TAX MODE NOT SAVED</source>
        <translation>لم يتم حفظ وضع الضريبة</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
</context>
<context>
    <name>CheckoutMath</name>
    <message>
        <source>The discount cannot be more than the total</source>
        <translation>لا يمكن أن يكون الخصم أكبر من الإجمالي</translation>
    </message>
    <message>
        <source>Change: %1</source>
        <translation>Change: %1</translation>
    </message>
    <message>
        <source>Due: %1</source>
        <translation>Due: %1</translation>
    </message>
    <message>
        <source>Please enter the amount paid</source>
        <translation>الرجاء إدخال المبلغ المدفوع</translation>
    </message>
</context>
<context>
    <name>ClearAllPrompt</name>
    <message>
        <source>CLEAR ALL?</source>
        <translation>امسح الكل؟</translation>
    </message>
    <message>
        <source>Do you really want to clear all items from this list?</source>
        <translation>هل تريد حقًا مسح كافة العناصر من هذه القائمة؟</translation>
    </message>
</context>
<context>
    <name>CompleteSale</name>
    <message>
        <source>THE BASKET IS EMPTY</source>
        <translation>السلة فارغة</translation>
    </message>
    <message>
        <source>SALE NOT SAVED: THE INVOICE NUMBER CANNOT BE READ, CHECK THE BUSINESS SETTINGS</source>
        <translation>لم يتم حفظ البيع: لا يمكن قراءة رقم الفاتورة، تحقق من إعدادات العمل</translation>
    </message>
    <message>
        <source>SALE NOT SAVED: THE STORED DATA CANNOT BE READ</source>
        <translation>لم يتم حفظ البيع: تعذرت قراءة البيانات المخزنة</translation>
    </message>
    <message>
        <source>SALE NOT SAVED, PLEASE TRY AGAIN</source>
        <translation>لم يتم حفظ البيع، يرجى المحاولة مرة أخرى</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>YES</source>
        <translation>نعم</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>لا</translation>
    </message>
</context>
<context>
    <name>CustomerForm</name>
    <message>
        <source>NEW CUSTOMER ADDED</source>
        <translation>تمت إضافة عميل جديد</translation>
    </message>
    <message>
        <source>MOBILE NUMBER EXISTS</source>
        <translation>الرقم موجود بالفعل</translation>
    </message>
    <message>
        <source>Please enter customer contact</source>
        <translation>الرجاء إدخال الاتصال بالعميل</translation>
    </message>
    <message>
        <source>Please enter customer name</source>
        <translation>الرجاء إدخال اسم العميل</translation>
    </message>
    <message>
        <source>Please enter customer address</source>
        <translation>الرجاء إدخال عنوان العميل</translation>
    </message>
    <message>
        <source>CUSTOMER NOT SAVED: THE STORED CUSTOMERS CANNOT BE READ</source>
        <translation>لم يتم حفظ العميل: تعذرت قراءة العملاء المحفوظين</translation>
    </message>
    <message>
        <source>CUSTOMER NOT SAVED, PLEASE TRY AGAIN</source>
        <translation>لم يتم حفظ العميل، يرجى المحاولة مرة أخرى</translation>
    </message>
</context>
<context>
    <name>CustomerFormScreen</name>
    <message>
        <source>Customer contact</source>
        <translation>رقم الاتصال</translation>
    </message>
    <message>
        <source>Customer name</source>
        <translation>اسم الزبون</translation>
    </message>
    <message>
        <source>Customer address</source>
        <translation>عنوان العميل</translation>
    </message>
    <message>
        <source>Third party invoice (Create invoice on customer label)</source>
        <translation>فاتورة الطرف الثالث (إنشاء فاتورة على ملصق العميل)</translation>
    </message>
</context>
<context>
    <name>CustomersList</name>
    <message>
        <source>Customers</source>
        <translation>عملاء</translation>
    </message>
    <message>
        <source>Add customers</source>
        <translation>أضف عملاء</translation>
    </message>
</context>
<context>
    <name>DatePicker</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
</context>
<context>
    <name>DrawerTileDelegate</name>
    <message>
        <source>Price</source>
        <translation>سعر</translation>
    </message>
</context>
<context>
    <name>EditCategory</name>
    <message>
        <source>Edit category</source>
        <translation>تحرير الفئة</translation>
    </message>
    <message>
        <source>Please edit category details</source>
        <translation>الرجاء تحرير تفاصيل الفئة</translation>
    </message>
    <message>
        <source>EDIT CATEGORY</source>
        <translation>تحرير الفئة</translation>
    </message>
    <message>
        <source>CATEGORY CODE IS EXIST</source>
        <translation>كود الفئة موجود</translation>
    </message>
    <message>
        <source>CATEGORY NOT FOUND</source>
        <translation>الفئة غير موجودة</translation>
    </message>
</context>
<context>
    <name>EditCustomer</name>
    <message>
        <source>Edit customer</source>
        <translation>تحرير العميل</translation>
    </message>
    <message>
        <source>Enter customer details to edit</source>
        <translation>أدخل تفاصيل العميل للتعديل</translation>
    </message>
    <message>
        <source>EDIT CUSTOMER</source>
        <translation>تحرير العميل</translation>
    </message>
</context>
<context>
    <name>EditProduct</name>
    <message>
        <source>Edit product</source>
        <translation>تحرير المنتج</translation>
    </message>
    <message>
        <source>Enter product square image and details to edit</source>
        <translation>أدخل صورة المنتج والتفاصيل للتعديل</translation>
    </message>
    <message>
        <source>EDIT PRODUCT</source>
        <translation>تحرير المنتج</translation>
    </message>
    <message>
        <source>DELETE PRODUCT</source>
        <translation>حذف المنتج</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the product?</source>
        <translation>هل أنت متأكد أنك تريد حذف المنتج؟</translation>
    </message>
</context>
<context>
    <name>EditSupplier</name>
    <message>
        <source>Edit supplier</source>
        <translation>تحرير المورد</translation>
    </message>
    <message>
        <source>Enter supplier details to edit</source>
        <translation>أدخل تفاصيل المورد للتعديل</translation>
    </message>
    <message>
        <source>EDIT SUPPLIER</source>
        <translation>تحرير المورد</translation>
    </message>
</context>
<context>
    <name>EditUser</name>
    <message>
        <source>Edit user</source>
        <translation>تحرير العضو</translation>
    </message>
    <message>
        <source>Edit user details and update</source>
        <translation>تحرير تفاصيل المستخدم والتحديث</translation>
    </message>
    <message>
        <source>UPDATE USER</source>
        <translation>تحديث المستخدم</translation>
    </message>
    <message>
        <source>DELETE USER</source>
        <translation>مسح المستخدم</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the user?</source>
        <translation>Are you sure you want to delete the user?</translation>
    </message>
</context>
<context>
    <name>HomeScreen</name>
    <message>
        <source>CLOSE</source>
        <translation>يغلق</translation>
    </message>
    <message>
        <source>Are you sure you want to close the Tindrel?</source>
        <translation>هل أنت متأكد أنك تريد إغلاق التندرل؟</translation>
    </message>
    <message>
        <source>CLOSING TINDREL POS, PLEASE WAIT...</source>
        <translation>إغلاق نقاط بيع التندرل، يرجى الانتظار...</translation>
    </message>
</context>
<context>
    <name>HomeTabBar</name>
    <message>
        <source>Settings</source>
        <translation>إعدادات</translation>
    </message>
    <message>
        <source>Products</source>
        <translation>منتجات</translation>
    </message>
    <message>
        <source>Sale</source>
        <translation>يبيع</translation>
    </message>
    <message>
        <source>Purchase</source>
        <translation>شراء</translation>
    </message>
    <message>
        <source>More</source>
        <translation>أكثر</translation>
    </message>
</context>
<context>
    <name>InventoryExportJob</name>
    <message>
        <source>COULD NOT EXPORT THE INVENTORY LIST</source>
        <translation>تعذر تصدير قائمة الجرد</translation>
    </message>
</context>
<context>
    <name>KitchenTicketJob</name>
    <message>
        <source>COULD NOT PRINT THE KITCHEN ORDER TICKET</source>
        <translation>تعذرت طباعة تذكرة طلب المطبخ</translation>
    </message>
    <message>
        <source>THE PRINT SERVICE DID NOT ANSWER: THE KITCHEN ORDER TICKET WAS NOT PRINTED</source>
        <translation>لم تستجب خدمة الطباعة: لم تطبع تذكرة طلب المطبخ</translation>
    </message>
    <message>
        <source>THE PRINT SERVICE DID NOT ANSWER: THE KITCHEN ORDER TICKET MAY STILL PRINT</source>
        <translation>لم تستجب خدمة الطباعة: قد تطبع تذكرة طلب المطبخ لاحقا</translation>
    </message>
</context>
<context>
    <name>LineEditDialog</name>
    <message>
        <source>CANCEL</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>DONE</source>
        <translation>انتهى</translation>
    </message>
</context>
<context>
    <name>LineReturns</name>
    <message>
        <source>NOT RETURNED: THE STORED DATA CANNOT BE READ</source>
        <translation>لم يتم الإرجاع: لا يمكن قراءة البيانات المخزنة</translation>
    </message>
    <message>
        <source>NOT SAVED, PLEASE TRY AGAIN</source>
        <translation>لم يتم الحفظ، يرجى المحاولة مرة أخرى</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>Username</source>
        <translation>اسم المستخدم</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>السر</translation>
    </message>
    <message>
        <source>CONTINUE LAST SHIFT</source>
        <translation>تواصل لآخر تسجيل دخول</translation>
    </message>
    <message>
        <source>NEW SHIFT LOGIN</source>
        <translation>تسجيل دخول جديد</translation>
    </message>
    <message>
        <source>Enter valid password</source>
        <translation>أدخل كلمة مرور صالحة</translation>
    </message>
    <message>
        <source>User blocked!</source>
        <translation>المستخدم المحظور!</translation>
    </message>
    <message>
        <source>Something went wrong with the file system</source>
        <translation>حدث خطأ في نظام الملفات</translation>
    </message>
    <message>
        <source>Tindrel</source>
        <translation>التندرل</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Tindrel</source>
        <translation>التندرل</translation>
    </message>
</context>
<context>
    <name>MarginDialog</name>
    <message>
        <source>SET MARGIN (mm)</source>
        <translation>ضبط الهامش (مم)</translation>
    </message>
    <message>
        <source>Left margin</source>
        <translation>الهامش الأيسر</translation>
    </message>
    <message>
        <source>Right margin</source>
        <translation>الهامش الأيمن</translation>
    </message>
    <message>
        <source>Top margin</source>
        <translation>الهامش العلوي</translation>
    </message>
    <message>
        <source>Bottom margin</source>
        <translation>الهامش السفلي</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>DONE</source>
        <translation>انتهى</translation>
    </message>
    <message>
        <source>%1 cannot be read</source>
        <translation>تعذّرت قراءة %1</translation>
    </message>
</context>
<context>
    <name>MoreScreen</name>
    <message>
        <source>More</source>
        <translation>أكثر</translation>
    </message>
    <message>
        <source>Sales</source>
        <translation>مبيعات</translation>
    </message>
    <message>
        <source>Purchase</source>
        <translation>شراء</translation>
    </message>
    <message>
        <source>Sales RTN</source>
        <translation>عائد المبيعات</translation>
    </message>
    <message>
        <source>Purch. RTN</source>
        <translation>عائد شراء</translation>
    </message>
    <message>
        <source>Customers</source>
        <translation>عملاء</translation>
    </message>
    <message>
        <source>Suppliers</source>
        <translation>الموردين</translation>
    </message>
</context>
<context>
    <name>PaperSizeDialog</name>
    <message>
        <source>SELECT PAPER SIZE</source>
        <translation>حدد حجم الورق</translation>
    </message>
    <message>
        <source>A4 Paper</source>
        <translation>ورق A4</translation>
    </message>
    <message>
        <source>80MM Roll</source>
        <translation>80 ملم لف</translation>
    </message>
    <message>
        <source>SET MARGIN</source>
        <translation>ضبط الهامش</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>DONE</source>
        <translation>انتهى</translation>
    </message>
</context>
<context>
    <name>PartyFormScreen</name>
    <message>
        <source>Tax number</source>
        <translation>الرقم ضريبة</translation>
    </message>
</context>
<context>
    <name>PartyListScreen</name>
    <message>
        <source>Search product</source>
        <translation>البحث عن المنتج</translation>
    </message>
</context>
<context>
    <name>PartyTable</name>
    <message>
        <source>NAME</source>
        <translation>اسم</translation>
    </message>
    <message>
        <source>CONTACT</source>
        <translation>اتصل</translation>
    </message>
    <message>
        <source>ADDRESS</source>
        <translation>عنوان</translation>
    </message>
    <message>
        <source>TAX NUMBER</source>
        <translation>ضريبة</translation>
    </message>
    <message>
        <source>SL#</source>
        <translation>رقم الأمر</translation>
    </message>
</context>
<context>
    <name>PasswordPrompt</name>
    <message>
        <source>ENTER PASSWORD</source>
        <translation>أدخل كلمة المرور</translation>
    </message>
    <message>
        <source>Admin password</source>
        <translation>كلمة سر المشرف</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>DONE</source>
        <translation>انتهى</translation>
    </message>
    <message>
        <source>Enter valid password</source>
        <translation>أدخل كلمة مرور صالحة</translation>
    </message>
</context>
<context>
    <name>PaymentMethodDialog</name>
    <message>
        <source>PAYMENT METHOD</source>
        <translation>PAYMENT METHOD</translation>
    </message>
    <message>
        <source> CANCEL </source>
        <translation> CANCEL </translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>CONTINUE</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Discount and paid amount</source>
        <translation>الخصم والمبلغ المدفوع</translation>
    </message>
</context>
<context>
    <name>PrintReceiptDialog</name>
    <message>
        <source>PRINT THE LAST KOT AGAIN?</source>
        <translation>اطبع آخر KOT مرة أخرى؟</translation>
    </message>
    <message>
        <source>PRINT RECEIPT</source>
        <translation>اطبع الايصال</translation>
    </message>
    <message>
        <source>Select A4 Printer ...</source>
        <translation>... A4 حدد طابعة</translation>
    </message>
</context>
<context>
    <name>PrinterList</name>
    <message>
        <source>Something went wrong with the file system</source>
        <translation>حدث خطأ في نظام الملفات</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Select the Printer</source>
        <translation>حدد الطابعة</translation>
    </message>
    <message>
        <source>Device(s) found</source>
        <translation>تم العثور على جهاز (أجهزة)</translation>
    </message>
    <message>
        <source>Printer selected</source>
        <translation>تم تحديد الطابعة</translation>
    </message>
</context>
<context>
    <name>ProductDrawer</name>
    <message>
        <source>Products</source>
        <translation>منتجات</translation>
    </message>
    <message>
        <source>Search product</source>
        <translation>البحث عن المنتج</translation>
    </message>
    <message>
        <source>All</source>
        <translation>كل</translation>
    </message>
    <message>
        <source>Clear the search or close</source>
        <translation>مسح البحث أو الإغلاق</translation>
    </message>
</context>
<context>
    <name>ProductForm</name>
    <message>
        <source>Category name</source>
        <translation>اسم التصنيف</translation>
    </message>
    <message>
        <source>Product code or barcode</source>
        <translation>رمز المنتج أو الباركود</translation>
    </message>
    <message>
        <source>Product name and description</source>
        <translation>اسم المنتج ووصفه</translation>
    </message>
    <message>
        <source>Expiry date</source>
        <translation>تاريخ الانتهاء</translation>
    </message>
    <message>
        <source>Reorder point</source>
        <translation>إعادة ترتيب الكمية</translation>
    </message>
    <message>
        <source>Open Qty</source>
        <translation>كمية مفتوحة</translation>
    </message>
    <message>
        <source>Unit cost</source>
        <translation>تكلفة الوحدة</translation>
    </message>
    <message>
        <source>Unit price</source>
        <translation>سعر الوحدة</translation>
    </message>
    <message>
        <source>Tax rate</source>
        <translation>معدل الضريبة</translation>
    </message>
    <message>
        <source>Enter a valid product code</source>
        <translation>أدخل رمز منتج صالح</translation>
    </message>
    <message>
        <source>Please enter at least 4 digits</source>
        <translation>الرجاء إدخال 4 أرقام على الأقل</translation>
    </message>
    <message>
        <source>Please enter item name and description</source>
        <translation>الرجاء إدخال اسم العنصر والوصف</translation>
    </message>
</context>
<context>
    <name>ProductFormScreen</name>
    <message>
        <source>SCANNED %1 PUT IN THE BARCODE</source>
        <translation>تم وضع %1 الممسوح في الباركود</translation>
    </message>
    <message>
        <source>CANNOT USE THIS PICTURE</source>
        <translation>تعذر استخدام هذه الصورة</translation>
    </message>
    <message>
        <source>Select image</source>
        <translation>Select image</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.webp *.bmp *.gif)</source>
        <translation>Images (*.png *.jpg *.jpeg *.webp *.bmp *.gif)</translation>
    </message>
</context>
<context>
    <name>ProductList</name>
    <message>
        <source>Add product</source>
        <translation>أضف منتج</translation>
    </message>
    <message>
        <source>Products</source>
        <translation>منتجات</translation>
    </message>
    <message>
        <source>Search product</source>
        <translation>البحث عن المنتج</translation>
    </message>
    <message>
        <source>PRODUCTS</source>
        <translation>منتجات</translation>
    </message>
    <message>
        <source>COST</source>
        <translation>كلفة</translation>
    </message>
    <message>
        <source>PRICE</source>
        <translation>سعر</translation>
    </message>
    <message>
        <source>EST. PROFIT</source>
        <translation>الربح المتوقع</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>التصدير</translation>
    </message>
    <message>
        <source>SL#</source>
        <translation>رقم الأمر</translation>
    </message>
</context>
<context>
    <name>ProductListTableModel</name>
    <message>
        <source>ITEM &amp; DESCRIPTION</source>
        <translation>وصف السلعة</translation>
    </message>
    <message>
        <source>CODE</source>
        <translation>الشفرة</translation>
    </message>
    <message>
        <source>CATEGORY</source>
        <translation>فئة</translation>
    </message>
    <message>
        <source>EXPIRY</source>
        <translation>الانتهاء</translation>
    </message>
    <message>
        <source>QTY</source>
        <translation>كمية</translation>
    </message>
    <message>
        <source>PRICE</source>
        <translation>سعر</translation>
    </message>
    <message>
        <source>COST</source>
        <translation>كلفة</translation>
    </message>
    <message>
        <source>TAX%</source>
        <translation>ضريبة%</translation>
    </message>
    <message>
        <source>TAX AMT</source>
        <translation>قيمة الضريبة</translation>
    </message>
</context>
<context>
    <name>ProductNameDialog</name>
    <message>
        <source>PRODUCT NAME</source>
        <translation>اسم المنتج ووصفه</translation>
    </message>
    <message>
        <source>Product name and description</source>
        <translation>اسم المنتج ووصفه</translation>
    </message>
</context>
<context>
    <name>ProductOps</name>
    <message>
        <source>BARCODE IS EXIST</source>
        <translation>الباركود موجود</translation>
    </message>
    <message>
        <source>PRODUCT NOT FOUND</source>
        <translation>المنتج غير موجود</translation>
    </message>
    <message>
        <source>CANNOT READ THE STORED PRODUCTS</source>
        <translation>تعذرت قراءة المنتجات المخزنة</translation>
    </message>
    <message>
        <source>PRODUCTS COULD NOT BE SAVED</source>
        <translation>تعذر حفظ المنتجات</translation>
    </message>
</context>
<context>
    <name>ProductSuggestionDelegate</name>
    <message>
        <source>Stock</source>
        <translation>متوفرة</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>الشفرة</translation>
    </message>
</context>
<context>
    <name>PurchaseBasket</name>
    <message>
        <source>FILL SUPPLIER DETAILS</source>
        <translation>املأ تفاصيل المورد</translation>
    </message>
    <message>
        <source>INVALID BARCODE</source>
        <translation>الباركود غير صالح</translation>
    </message>
    <message>
        <source>CAN&apos;T FIND THIS ITEM</source>
        <translation>لا يمكن العثور على هذا البند</translation>
    </message>
    <message>
        <source>No Items Found!</source>
        <translation>No Items Found!</translation>
    </message>
    <message>
        <source>Enter a valid quantity</source>
        <translation>Enter a valid quantity</translation>
    </message>
    <message>
        <source>Enter quantity</source>
        <translation>أدخل الكمية</translation>
    </message>
</context>
<context>
    <name>PurchaseCheckout</name>
    <message>
        <source>Please enter the amount paid</source>
        <translation>الرجاء إدخال المبلغ المدفوع</translation>
    </message>
    <message>
        <source>THE BASKET IS EMPTY</source>
        <translation>السلة فارغة</translation>
    </message>
    <message>
        <source>PURCHASE NOT SAVED: THE STORED DATA CANNOT BE READ</source>
        <translation>لم يتم حفظ الشراء: تعذرت قراءة البيانات المخزنة</translation>
    </message>
    <message>
        <source>PURCHASE NOT SAVED, PLEASE TRY AGAIN</source>
        <translation>لم يتم حفظ الشراء، يرجى المحاولة مرة أخرى</translation>
    </message>
</context>
<context>
    <name>PurchaseCheckoutDialog</name>
    <message>
        <source>CHECKOUT SALE</source>
        <translation>الخروج للبيع</translation>
    </message>
    <message>
        <source>Paid Amount</source>
        <translation>المبلغ المدفوع</translation>
    </message>
    <message>
        <source>Tax Inclusive</source>
        <translation>شامل الضريبة</translation>
    </message>
    <message>
        <source>ACCOUNT</source>
        <translation>الحساب</translation>
    </message>
    <message>
        <source>CASH</source>
        <translation>نقد</translation>
    </message>
</context>
<context>
    <name>PurchaseHistory</name>
    <message>
        <source>SUPPLIER</source>
        <translation>المورد</translation>
    </message>
    <message>
        <source>INVOICE#</source>
        <translation>رقم الفاتورة</translation>
    </message>
    <message>
        <source>DATE</source>
        <translation>تاريخ</translation>
    </message>
    <message>
        <source>VAT NUMBER</source>
        <translation>الرقم ضريبة</translation>
    </message>
    <message>
        <source>ITEM </source>
        <translation>وصف السلعة</translation>
    </message>
    <message>
        <source>COST</source>
        <translation>سعر</translation>
    </message>
    <message>
        <source>QTY</source>
        <translation>كمية</translation>
    </message>
    <message>
        <source>TAX%</source>
        <translation>ضريبة%</translation>
    </message>
    <message>
        <source>TAX AMT</source>
        <translation>قيمة الضريبة</translation>
    </message>
    <message>
        <source>BILL AMT</source>
        <translation>مبلغ الفاتورة</translation>
    </message>
    <message>
        <source>PAYMENT METHOD</source>
        <translation>طرق الدفع</translation>
    </message>
    <message>
        <source>PURCHASE</source>
        <translation>شراء</translation>
    </message>
    <message>
        <source>CASH</source>
        <translation>نقدا</translation>
    </message>
    <message>
        <source>ACCOUNT</source>
        <translation>الحساب</translation>
    </message>
    <message>
        <source>TOTAL BILL</source>
        <translation>إجمالي الفاتورة</translation>
    </message>
    <message>
        <source>TAX</source>
        <translation>ضريبة</translation>
    </message>
    <message>
        <source>PURCHASED ITEMS</source>
        <translation>البنود التي تم شراؤها</translation>
    </message>
    <message>
        <source>Search for purchased items</source>
        <translation>ابحث عن العناصر المشتراة</translation>
    </message>
</context>
<context>
    <name>PurchaseReport</name>
    <message>
        <source>PURCHASES COULD NOT BE READ</source>
        <translation>تعذرت قراءة المشتريات</translation>
    </message>
    <message>
        <source>RETURN</source>
        <translation>إرجاع</translation>
    </message>
    <message>
        <source>CLEAR</source>
        <translation>صافي</translation>
    </message>
    <message>
        <source>RETURN ITEMS</source>
        <translation>إرجاع العناصر</translation>
    </message>
    <message>
        <source>Do you really want to return the selected sale items?</source>
        <translation>هل تريد حقًا إرجاع عناصر البيع المحددة؟</translation>
    </message>
    <message>
        <source>Total the shown purchases</source>
        <translation>احسب إجمالي المشتريات المعروضة</translation>
    </message>
</context>
<context>
    <name>PurchaseReturnList</name>
    <message>
        <source>RETURN DATE</source>
        <translation>تاريخ العودة</translation>
    </message>
    <message>
        <source>PURCHASE DATE</source>
        <translation>تاريخ الشراء</translation>
    </message>
    <message>
        <source>INVOICE NO</source>
        <translation>رقم الفاتورة</translation>
    </message>
    <message>
        <source>ITEM</source>
        <translation>وصف السلعة</translation>
    </message>
    <message>
        <source>COST</source>
        <translation>سعر</translation>
    </message>
    <message>
        <source>QTY</source>
        <translation>كمية</translation>
    </message>
    <message>
        <source>TAX%</source>
        <translation>ضريبة%</translation>
    </message>
    <message>
        <source>TAX AMT</source>
        <translation>قيمة الضريبة</translation>
    </message>
    <message>
        <source>RETURN AMT</source>
        <translation>مبلغ الإرجاع</translation>
    </message>
    <message>
        <source>PAYMENT METHOD</source>
        <translation>طرق الدفع</translation>
    </message>
    <message>
        <source>PURCHASE</source>
        <translation>شراء</translation>
    </message>
    <message>
        <source>CASH</source>
        <translation>نقدا</translation>
    </message>
    <message>
        <source>ACCOUNT</source>
        <translation>الحساب</translation>
    </message>
    <message>
        <source>TAX</source>
        <translation>ضريبة</translation>
    </message>
    <message>
        <source>SL#</source>
        <translation>رقم الأمر</translation>
    </message>
    <message>
        <source>Purchase return</source>
        <translation>عودة شراء</translation>
    </message>
    <message>
        <source>Search for returned items</source>
        <translation>ابحث عن العناصر التي تم إرجاعها</translation>
    </message>
</context>
<context>
    <name>PurchaseReturns</name>
    <message>
        <source>NOT RETURNED: THE PURCHASES HAVE CHANGED, PLEASE TRY AGAIN</source>
        <translation>لم يتم الإرجاع: تغيرت المشتريات، يرجى المحاولة مرة أخرى</translation>
    </message>
</context>
<context>
    <name>PurchaseScreen</name>
    <message>
        <source>Select supplier / Mobile</source>
        <translation>حدد المورد / الجوال</translation>
    </message>
    <message>
        <source>Add a new supplier</source>
        <translation>إضافة مورد جديد</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>تاريخ</translation>
    </message>
    <message>
        <source>Invoice#</source>
        <translation>رقم الفاتورة</translation>
    </message>
    <message>
        <source>ADD PURCHASE</source>
        <translation>إضافة شراء</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>كلفة</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>سعر</translation>
    </message>
    <message>
        <source>Stock</source>
        <translation>متوفرة</translation>
    </message>
    <message>
        <source>Tax</source>
        <translation>ضريبة</translation>
    </message>
</context>
<context>
    <name>QuantityDialog</name>
    <message>
        <source>EDIT QUANTITY</source>
        <translation>تحرير الكمية</translation>
    </message>
    <message>
        <source>Enter quantity</source>
        <translation>أدخل الكمية</translation>
    </message>
    <message>
        <source>Enter an amount</source>
        <translation>أدخل مبلغًا</translation>
    </message>
</context>
<context>
    <name>ReceiptActions</name>
    <message>
        <source>Export to PDF</source>
        <translation>تصدير الى بي دي إف</translation>
    </message>
    <message>
        <source>Reconnect the printer</source>
        <translation>أعد توصيل الطابعة</translation>
    </message>
    <message>
        <source>Print last invoice</source>
        <translation>طباعة الفاتورة الأخيرة</translation>
    </message>
    <message>
        <source>Print last KOT</source>
        <translation>اطبع آخر تذكرة طلب في المطبخ</translation>
    </message>
</context>
<context>
    <name>ReceiptJob</name>
    <message>
        <source>COULD NOT SHARE THE RECEIPT</source>
        <translation>تعذرت مشاركة الإيصال</translation>
    </message>
    <message>
        <source>COULD NOT PRINT THE RECEIPT</source>
        <translation>تعذرت طباعة الإيصال</translation>
    </message>
    <message>
        <source>THE PRINT SERVICE DID NOT ANSWER: THE RECEIPT WAS NOT PRINTED</source>
        <translation>لم تستجب خدمة الطباعة: لم يطبع الإيصال</translation>
    </message>
    <message>
        <source>THE PRINT SERVICE DID NOT ANSWER: THE RECEIPT MAY STILL PRINT, THE KITCHEN ORDER TICKET WAS NOT PRINTED</source>
        <translation>لم تستجب خدمة الطباعة: قد يطبع الإيصال لاحقا، ولم تطبع تذكرة طلب المطبخ</translation>
    </message>
    <message>
        <source>THE PRINT SERVICE DID NOT ANSWER: THE RECEIPT AND THE KITCHEN ORDER TICKET WERE NOT PRINTED</source>
        <translation>لم تستجب خدمة الطباعة: لم يطبع الإيصال ولا تذكرة طلب المطبخ</translation>
    </message>
    <message>
        <source>THE PRINT SERVICE DID NOT ANSWER: NOT EVERY COPY OF THE RECEIPT WAS PRINTED, THE KITCHEN ORDER TICKET WAS NOT PRINTED</source>
        <translation>لم تستجب خدمة الطباعة: لم تطبع كل نسخ الإيصال، ولم تطبع تذكرة طلب المطبخ</translation>
    </message>
    <message>
        <source>THE PRINT SERVICE DID NOT ANSWER: NOT EVERY COPY OF THE RECEIPT WAS PRINTED</source>
        <translation>لم تستجب خدمة الطباعة: لم تطبع كل نسخ الإيصال</translation>
    </message>
    <message>
        <source>THE PRINT SERVICE DID NOT ANSWER: THE RECEIPT MAY STILL PRINT</source>
        <translation>لم تستجب خدمة الطباعة: قد يطبع الإيصال لاحقا</translation>
    </message>
</context>
<context>
    <name>ReceiptPrintRules</name>
    <message>
        <source>NO RECEIPT PRINTER CHOSEN: CHOOSE ONE IN SETTINGS, THEN PRINTER</source>
        <translation>لم يتم اختيار طابعة الإيصالات: اخترها من إعدادات ثم طابعة</translation>
    </message>
</context>
<context>
    <name>ReturnedListScreen</name>
    <message>
        <source>CLEAR</source>
        <translation>صافي</translation>
    </message>
    <message>
        <source>RETURNS COULD NOT BE READ</source>
        <translation>تعذرت قراءة المرتجعات</translation>
    </message>
</context>
<context>
    <name>SalesList</name>
    <message>
        <source>SALES COULD NOT BE READ</source>
        <translation>تعذرت قراءة المبيعات</translation>
    </message>
    <message>
        <source>Add all items to cart</source>
        <translation>أضف جميع العناصر إلى عربة التسوق</translation>
    </message>
    <message>
        <source>Delete all sales</source>
        <translation>حذف كل المبيعات</translation>
    </message>
    <message>
        <source>RETURN</source>
        <translation>إرجاع</translation>
    </message>
    <message>
        <source>RETURN ITEMS</source>
        <translation>إرجاع العناصر</translation>
    </message>
    <message>
        <source>Do you really want to return the selected sale items?</source>
        <translation>هل تريد حقًا إرجاع عناصر البيع المحددة؟</translation>
    </message>
    <message>
        <source>Total the shown sales</source>
        <translation>احسب إجمالي المبيعات المعروضة</translation>
    </message>
</context>
<context>
    <name>SalesListDocuments</name>
    <message>
        <source>Export to PDF</source>
        <translation>تصدير الى بي دي إف</translation>
    </message>
    <message>
        <source>PRINT SALES REPORT</source>
        <translation>طباعة تقرير المبيعات</translation>
    </message>
    <message>
        <source>%1 OF %2 PAGES</source>
        <translation>%1 من %2 صفحة</translation>
    </message>
    <message>
        <source>%1 OF %2 LINES</source>
        <translation>%1 من %2 سطر</translation>
    </message>
    <message>
        <source>Reconnect the printer</source>
        <translation>أعد توصيل الطابعة</translation>
    </message>
    <message>
        <source>Print last invoice</source>
        <translation>طباعة الفاتورة الأخيرة</translation>
    </message>
</context>
<context>
    <name>SalesListJob</name>
    <message>
        <source>COULD NOT PRINT THE SALES REPORT</source>
        <translation>تعذرت طباعة تقرير المبيعات</translation>
    </message>
    <message>
        <source>COULD NOT SHARE THE SALES REPORT</source>
        <translation>تعذرت مشاركة تقرير المبيعات</translation>
    </message>
</context>
<context>
    <name>SalesReportOptionsDialog</name>
    <message>
        <source>PRINT SALES REPORT</source>
        <translation>طباعة تقرير المبيعات</translation>
    </message>
    <message>
        <source>Total Sales (80mm Thermal Print)</source>
        <translation>المبيعات الإجمالية (طباعة حرارية 80 مم)</translation>
    </message>
    <message>
        <source>Detailed report (A4)</source>
        <translation>تقرير مفصل (A4)</translation>
    </message>
    <message>
        <source>USER BASED REPORT</source>
        <translation>تقرير المستخدم</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>PROCEED</source>
        <translation>تقدم</translation>
    </message>
</context>
<context>
    <name>SalesReturnList</name>
    <message>
        <source>RETURN DATE</source>
        <translation>تاريخ العودة</translation>
    </message>
    <message>
        <source>SALE DATE</source>
        <translation>تاريخ البيع</translation>
    </message>
    <message>
        <source>INVOICE NO</source>
        <translation>رقم الفاتورة</translation>
    </message>
    <message>
        <source>ITEM</source>
        <translation>وصف السلعة</translation>
    </message>
    <message>
        <source>PRICE</source>
        <translation>سعر</translation>
    </message>
    <message>
        <source>QTY</source>
        <translation>كمية</translation>
    </message>
    <message>
        <source>TAX%</source>
        <translation>ضريبة%</translation>
    </message>
    <message>
        <source>TAX AMT</source>
        <translation>قيمة الضريبة</translation>
    </message>
    <message>
        <source>RETURN AMT</source>
        <translation>مبلغ الإرجاع</translation>
    </message>
    <message>
        <source>PROFIT ADJ</source>
        <translation>تعديل الربح</translation>
    </message>
    <message>
        <source>PAYMENT METHOD</source>
        <translation>طرق الدفع</translation>
    </message>
    <message>
        <source>PRODUCTS</source>
        <translation>منتجات</translation>
    </message>
    <message>
        <source>TAX</source>
        <translation>ضريبة</translation>
    </message>
    <message>
        <source>SL#</source>
        <translation>رقم الأمر</translation>
    </message>
    <message>
        <source>Sales return</source>
        <translation>عائد المبيعات</translation>
    </message>
    <message>
        <source>Search for returned items</source>
        <translation>ابحث عن العناصر التي تم إرجاعها</translation>
    </message>
</context>
<context>
    <name>SalesReturns</name>
    <message>
        <source>NOT RETURNED: THE SALES HAVE CHANGED, PLEASE TRY AGAIN</source>
        <translation>لم يتم الإرجاع: تغيرت المبيعات، يرجى المحاولة مرة أخرى</translation>
    </message>
</context>
<context>
    <name>ScanBurst</name>
    <message>
        <source>SCANNED %1 NOT ADDED: CLOSE THIS WINDOW FIRST</source>
        <translation>لم تتم إضافة %1 الممسوح: أغلق هذه النافذة أولاً</translation>
    </message>
</context>
<context>
    <name>SecondCopyNotice</name>
    <message>
        <source>Tindrel</source>
        <translation>التندرل</translation>
    </message>
    <message>
        <source>Tindrel is already running. Please use the window that is open.</source>
        <translation>التندرل قيد التشغيل بالفعل. يرجى استخدام النافذة المفتوحة.</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>إعدادات</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>المستخدمين</translation>
    </message>
    <message>
        <source>Business</source>
        <translation>عمل</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>طابعة</translation>
    </message>
    <message>
        <source>About</source>
        <translation>عن</translation>
    </message>
    <message>
        <source>Something went wrong with the file system</source>
        <translation>حدث خطأ في نظام الملفات</translation>
    </message>
    <message>
        <source>Restore is complete!</source>
        <translation>اكتملت الاستعادة!</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>النسخ الاحتياطي</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>استعادة</translation>
    </message>
    <message>
        <source>Are you sure you want to take the full backup of Tindrel to document folder</source>
        <translation>هل أنت متأكد أنك تريد أخذ النسخة الاحتياطية الكاملة من التندرل؟</translation>
    </message>
    <message>
        <source>Backup is complete!</source>
        <translation>اكتمال النسخ الاحتياطي!</translation>
    </message>
    <message>
        <source>Warning! Restore from backup will be replaced all current data from Tindrel. Are you sure you want to continue?</source>
        <translation>تحذير! الاستعادة من النسخة الاحتياطية سيتم استبدال جميع البيانات الحالية من التندرل. هل أنت متأكد أنك تريد الاستمرار؟</translation>
    </message>
    <message>
        <source>Which restoration do you want, Products or All?</source>
        <translation>ما هو الترميم الذي تريده، المنتجات أم كلها؟</translation>
    </message>
    <message>
        <source>Products</source>
        <translation>منتجات</translation>
    </message>
    <message>
        <source>All</source>
        <translation>كل</translation>
    </message>
    <message>
        <source>A backup made from other data was kept whole at:
%1</source>
        <translation>تم الاحتفاظ بنسخة احتياطية من بيانات أخرى كاملة في:
%1</translation>
    </message>
    <message>
        <source>An earlier backup was kept whole at:
%1</source>
        <translation>تم الاحتفاظ بنسخة احتياطية سابقة كاملة في:
%1</translation>
    </message>
</context>
<context>
    <name>SharePaperDialog</name>
    <message>
        <source>SELECT PAPER SIZE</source>
        <translation>حدد حجم الورق</translation>
    </message>
    <message>
        <source>A4 Paper</source>
        <translation>ورق A4</translation>
    </message>
    <message>
        <source>80MM Roll</source>
        <translation>80 ملم لف</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>DONE</source>
        <translation>انتهى</translation>
    </message>
</context>
<context>
    <name>SoldItems</name>
    <message>
        <source>BILLER</source>
        <translation>شخص بيل</translation>
    </message>
    <message>
        <source>DATE</source>
        <translation>تاريخ</translation>
    </message>
    <message>
        <source>INVOICE NO</source>
        <translation>رقم الفاتورة</translation>
    </message>
    <message>
        <source>ITEM</source>
        <translation>وصف السلعة</translation>
    </message>
    <message>
        <source>PRICE</source>
        <translation>سعر</translation>
    </message>
    <message>
        <source>DISCOUNT</source>
        <translation>خصم</translation>
    </message>
    <message>
        <source>QTY</source>
        <translation>كمية</translation>
    </message>
    <message>
        <source>TAX%</source>
        <translation>ضريبة%</translation>
    </message>
    <message>
        <source>TAX AMT</source>
        <translation>قيمة الضريبة</translation>
    </message>
    <message>
        <source>BILL AMT</source>
        <translation>مبلغ الفاتورة</translation>
    </message>
    <message>
        <source>PROFIT</source>
        <translation>ربح</translation>
    </message>
    <message>
        <source>PAYMENT METHOD</source>
        <translation>طرق الدفع</translation>
    </message>
    <message>
        <source>SALES</source>
        <translation>مبيعات</translation>
    </message>
    <message>
        <source>CASH</source>
        <translation>نقدا</translation>
    </message>
    <message>
        <source>CREDIT</source>
        <translation>ائتماني</translation>
    </message>
    <message>
        <source>ACCOUNT</source>
        <translation>الحساب</translation>
    </message>
    <message>
        <source>CARD</source>
        <translation>بطاقة</translation>
    </message>
    <message>
        <source>TOTAL BILL</source>
        <translation>إجمالي الفاتورة</translation>
    </message>
    <message>
        <source>TAX</source>
        <translation>ضريبة</translation>
    </message>
    <message>
        <source>RUNNING SHIFT</source>
        <translation>تشغيل التحول</translation>
    </message>
    <message>
        <source>TODAY</source>
        <translation>المبيعات اليوم</translation>
    </message>
    <message>
        <source>YESTERDAY</source>
        <translation>في الامس</translation>
    </message>
    <message>
        <source>THIS MONTH</source>
        <translation>هذا الشهر</translation>
    </message>
    <message>
        <source>LAST MONTH</source>
        <translation>الشهر الماضي</translation>
    </message>
    <message>
        <source>THIS YEAR</source>
        <translation>هذه السنة</translation>
    </message>
    <message>
        <source>LAST YEAR</source>
        <translation>العام الماضي</translation>
    </message>
    <message>
        <source>ALL</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>SL/RTN</source>
        <translation>رقم / إرجاع</translation>
    </message>
    <message>
        <source>SOLD ITEMS</source>
        <translation>العناصر المباعة</translation>
    </message>
    <message>
        <source>Search for sold items</source>
        <translation>البحث عن العناصر المباعة</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Restore</source>
        <translation>استعادة</translation>
    </message>
    <message>
        <source>Something went wrong with the file system</source>
        <translation>حدث خطأ في نظام الملفات</translation>
    </message>
    <message>
        <source>Powered by Kestrune</source>
        <translation>مدعوم من كسترون</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>إصدار</translation>
    </message>
    <message>
        <source>Warning! Restore from backup will be replaced all current data from Tindrel. Are you sure you want to continue?</source>
        <translation>تحذير! الاستعادة من النسخة الاحتياطية سيتم استبدال جميع البيانات الحالية من التندرل. هل أنت متأكد أنك تريد الاستمرار؟</translation>
    </message>
    <message>
        <source>Restore is complete!</source>
        <translation>اكتملت الاستعادة!</translation>
    </message>
    <message>
        <source>Tindrel encountered some data corruption due to a system error. Would you like to restore the data from the last backup?</source>
        <translation>Tindrel encountered some data corruption due to a system error. Would you like to restore the data from the last backup?</translation>
    </message>
    <message>
        <source>A copy of a shop&apos;s data was found in %1. Would you like to restore it?</source>
        <translation>تم العثور على نسخة من بيانات متجر في %1. هل تريد استعادتها؟</translation>
    </message>
</context>
<context>
    <name>SuggestionField</name>
    <message>
        <source>No Items Found!</source>
        <translation>No Items Found!</translation>
    </message>
</context>
<context>
    <name>SupplierForm</name>
    <message>
        <source>NEW SUPPLIER ADDED</source>
        <translation>تمت إضافة مورد جديد</translation>
    </message>
    <message>
        <source>MOBILE NUMBER EXISTS</source>
        <translation>الرقم موجود بالفعل</translation>
    </message>
    <message>
        <source>Please enter supplier contact</source>
        <translation>الرجاء إدخال جهة الاتصال المورد</translation>
    </message>
    <message>
        <source>Please enter supplier name</source>
        <translation>الرجاء إدخال اسم المورد</translation>
    </message>
    <message>
        <source>Please enter supplier address</source>
        <translation>الرجاء إدخال عنوان المورد</translation>
    </message>
    <message>
        <source>SUPPLIER NOT SAVED: THE STORED SUPPLIERS CANNOT BE READ</source>
        <translation>لم يتم حفظ المورد: تعذرت قراءة الموردين المخزنين</translation>
    </message>
    <message>
        <source>SUPPLIER NOT SAVED, PLEASE TRY AGAIN</source>
        <translation>لم يتم حفظ المورد، يرجى المحاولة مرة أخرى</translation>
    </message>
</context>
<context>
    <name>SupplierFormScreen</name>
    <message>
        <source>Supplier contact</source>
        <translation>الاتصال بالمورد</translation>
    </message>
    <message>
        <source>Supplier name</source>
        <translation>اسم المورد</translation>
    </message>
    <message>
        <source>Supplier address</source>
        <translation>عنوان المورد</translation>
    </message>
</context>
<context>
    <name>SuppliersList</name>
    <message>
        <source>Suppliers</source>
        <translation>الموردين</translation>
    </message>
    <message>
        <source>Add supplier</source>
        <translation>إضافة مورد</translation>
    </message>
</context>
<context>
    <name>UserForm</name>
    <message>
        <source>Already exists!</source>
        <translation>موجود أصلا!</translation>
    </message>
    <message>
        <source>Person name</source>
        <translation>اسم الشخص</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>عنوان</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>جوال</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>إيميل</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>اسم المستخدم</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>السر</translation>
    </message>
    <message>
        <source>NEW USER ADDED</source>
        <translation>تمت إضافة مستخدم جديد</translation>
    </message>
    <message>
        <source>MOBILE NUMBER EXISTS</source>
        <translation>الرقم موجود بالفعل</translation>
    </message>
    <message>
        <source>The admin user cannot be deleted while the user is in existence</source>
        <translation>لا يمكن حذف المستخدم المسؤول أثناء وجود المستخدم</translation>
    </message>
    <message>
        <source>SELECT USER ROLE AND STATUS</source>
        <translation>تحديد دور المستخدم وحالته</translation>
    </message>
    <message>
        <source>THE FIRST USER MUST BE AN ADMIN AND ACTIVE</source>
        <translation>يجب أن يكون المستخدم الأول مشرفًا ونشطًا.</translation>
    </message>
    <message>
        <source>THE LAST ACTIVE ADMIN MUST STAY AN ACTIVE ADMIN</source>
        <translation>يجب أن يبقى آخر مسؤول نشط مسؤولًا نشطًا</translation>
    </message>
    <message>
        <source>USER NOT DELETED: THE STORED USERS CANNOT BE READ</source>
        <translation>لم يتم حذف المستخدم: تعذرت قراءة المستخدمين المخزنين</translation>
    </message>
    <message>
        <source>USER NOT SAVED: THE STORED USERS CANNOT BE READ</source>
        <translation>لم يتم حفظ المستخدم: تعذرت قراءة المستخدمين المخزنين</translation>
    </message>
    <message>
        <source>USER NOT DELETED, PLEASE TRY AGAIN</source>
        <translation>لم يتم حذف المستخدم، يرجى المحاولة مرة أخرى</translation>
    </message>
    <message>
        <source>USER NOT SAVED, PLEASE TRY AGAIN</source>
        <translation>لم يتم حفظ المستخدم، يرجى المحاولة مرة أخرى</translation>
    </message>
</context>
<context>
    <name>UserFormScreen</name>
    <message>
        <source>User role</source>
        <translation>دور المستخدم</translation>
    </message>
    <message>
        <source>User</source>
        <translation>مستخدم</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>مسؤل</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>حالة</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>نشيط</translation>
    </message>
    <message>
        <source>Blocked</source>
        <translation>ممنوع</translation>
    </message>
</context>
<context>
    <name>UserTableModel</name>
    <message>
        <source>NAME</source>
        <translation>اسم</translation>
    </message>
    <message>
        <source>ADDRESS</source>
        <translation>عنوان</translation>
    </message>
    <message>
        <source>MOBILE</source>
        <translation>اتصل</translation>
    </message>
    <message>
        <source>EMAIL</source>
        <translation>إيميل</translation>
    </message>
    <message>
        <source>USERNAME</source>
        <translation>اسم المستخدم</translation>
    </message>
    <message>
        <source>PASSWORD</source>
        <translation>السر</translation>
    </message>
    <message>
        <source>ROLE</source>
        <translation>دور</translation>
    </message>
    <message>
        <source>STATUS</source>
        <translation>حالة</translation>
    </message>
    <message>
        <source>LAST LOGIN</source>
        <translation>آخر تسجيل دخول</translation>
    </message>
    <message>
        <source>JOINED ON</source>
        <translation>تم الانضمام</translation>
    </message>
</context>
<context>
    <name>UsersScreen</name>
    <message>
        <source>Add users</source>
        <translation>أضف المستخدمين</translation>
    </message>
    <message>
        <source>Search product</source>
        <translation>البحث عن المنتج</translation>
    </message>
    <message>
        <source>SL#</source>
        <translation>رقم الأمر</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>المستخدمين</translation>
    </message>
    <message>
        <source>: Logged as </source>
        <translation>: Logged as </translation>
    </message>
</context>
</TS>
